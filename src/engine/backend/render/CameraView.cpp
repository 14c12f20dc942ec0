/*
 * Picks the camera a frame is drawn from and turns it into the view and projection matrices plus
 * the clip, field-of-view and background values kept beside them. `pick` searches the live scenes,
 * and `of` converts the camera it is given, falling back to `lookAt` when that is null. Both
 * builders share `viewFromBasis` and `project`; the latter reads the aspect, clip planes and edge
 * tangents from the view, so those must be set before it runs.
 */
#include "engine/backend/render/CameraView.h"

#include "engine/loop/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraShake.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine::backend {
namespace {

// The three axes must be unit length and perpendicular: the translation is the eye's negated dot
// product with each row, which inverts the camera's placement only for such a basis.
glm::mat4 viewFromBasis(glm::vec3 eye, glm::vec3 right, glm::vec3 up, glm::vec3 forward) {
    glm::mat4 v(1.0f);
    // Rows: right, up, -forward (GL looks down -Z).
    for (int c = 0; c < 3; ++c) {
        v[c][0] = right[c];
        v[c][1] = up[c];
        v[c][2] = -forward[c];
    }
    v[3][0] = -glm::dot(right, eye);
    v[3][1] = -glm::dot(up, eye);
    v[3][2] = glm::dot(forward, eye);
    return v;
}

void project(CameraView& v) {
    if (v.orthographic) {
        const float h = v.orthographicSize;
        v.projection = glm::ortho(-h * v.aspect, h * v.aspect, -h, h, v.nearClip, v.farClip);
    } else {
        const float n = v.nearClip;
        // Half the width follows from the whole height, so an upward-widened view keeps its aspect
        // and stays centred sideways.
        const float halfWidth = 0.5f * (v.tanTop + v.tanBottom) * v.aspect;
        v.projection = glm::frustum(-halfWidth * n, halfWidth * n, -v.tanBottom * n, v.tanTop * n, n, v.farClip);
    }
}

// The vertical edges of a camera's view on a screen of this shape.
void edges(CameraView& v, const Camera& camera) {
    const float half = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    v.tanTop = v.tanBottom = half;
    if (camera.minHorizontalFieldOfView > 0) {
        const float across = std::clamp(camera.minHorizontalFieldOfView, 1.0f, 179.0f);
        const float needed = std::tan(glm::radians(across) * 0.5f) / v.aspect; // half the height that shows it
        if (needed > half) {
            if (camera.widenUpwards) {
                // The bottom edge stays put and the top takes all the extra height. With a 60
                // degree field, a 90 degree minimum and aspect 0.5, needed is 2 and half 0.577, so
                // tanTop is 3.423; the sum of 4 gives a half width of 1, which is tan 45.
                v.tanTop = 2.0f * needed - half;
            } else {
                v.tanTop = v.tanBottom = needed;
            }
        }
    }
    v.fieldOfView = glm::degrees(std::atan(v.tanTop) + std::atan(v.tanBottom));
}

} // namespace

const Camera* CameraView::pick(Engine& engine) {
    const Camera* best = nullptr;
    engine.forEachLiveScene([&](Scene& scene) {
        for (const auto& object : scene.objects()) {
            if (object->destroying() || !object->activeInHierarchy()) continue;
            for (const auto& component : object->components()) {
                const auto* camera = dynamic_cast<const Camera*>(component.get());
                // The strict comparison lets the first camera found win a tie in depth.
                if (camera && camera->enabled() && (!best || camera->depth > best->depth)) best = camera;
            }
        }
    });
    return best;
}

CameraView CameraView::of(const Camera* camera, float aspect) {
    if (!camera) return lookAt({0, 9, -15}, {0, 0, 2}, aspect);
    CameraView v;
    const Transform& t = camera->transform();
    const glm::quat r = t.rotation();
    // A hit's shake moves whichever camera draws, never its object.
    v.position = t.position() + r * CameraShake::offset();
    v.forward = glm::normalize(r * glm::vec3(0, 0, 1));
    v.view = viewFromBasis(v.position, glm::normalize(r * glm::vec3(1, 0, 0)), glm::normalize(r * glm::vec3(0, 1, 0)), v.forward);
    v.aspect = aspect > 0 ? aspect : 1.0f;
    // Divides by v.aspect, so the fallback for a non-positive aspect has to come first.
    edges(v, *camera);
    v.orthographic = camera->orthographic;
    v.orthographicSize = camera->orthographicSize;
    v.nearClip = camera->nearClip > 0 ? camera->nearClip : 0.01f;
    // Compared with the corrected near plane, so the depth range is never empty: near 0 and far 0
    // become 0.01 and 1.01.
    v.farClip = camera->farClip > v.nearClip ? camera->farClip : v.nearClip + 1.0f;
    v.background = camera->background;
    v.fromScene = true;
    project(v);
    return v;
}

CameraView CameraView::lookAt(glm::vec3 eye, glm::vec3 target, float aspect) {
    CameraView v;
    v.position = eye;
    v.forward = glm::normalize(target - eye);
    glm::vec3 right = glm::cross(glm::vec3(0, 1, 0), v.forward);
    // Looking straight up or down makes the cross product vanish, and normalizing it would give
    // NaN.
    if (glm::dot(right, right) < 1e-8f) right = glm::vec3(1, 0, 0);
    right = glm::normalize(right);
    const glm::vec3 up = glm::cross(v.forward, right);
    v.view = viewFromBasis(eye, right, up, v.forward);
    v.aspect = aspect > 0 ? aspect : 1.0f;
    v.tanTop = v.tanBottom = std::tan(glm::radians(v.fieldOfView) * 0.5f);
    project(v);
    return v;
}

} // namespace engine::backend
