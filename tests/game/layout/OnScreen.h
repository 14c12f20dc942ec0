#pragma once
// Where something of the 3D world lies on the screen, in reference units:
// the corners of every shown mesh under an object, seen through a camera
// as the renderer sees them (vertical field of view, the screen's shape).

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Ui.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace layouttest {

inline void meshCorners(const engine::SceneObject& o, std::vector<glm::vec3>& out) {
    if (!o.activeInHierarchy()) return;
    for (const auto& c : o.components()) {
        const auto* mesh = dynamic_cast<const engine::MeshRenderer*>(c.get());
        if (!mesh || !mesh->enabled()) continue;
        const glm::mat4 m = o.transform().worldMatrix();
        const float ys = mesh->mesh == engine::MeshKind::Plane ? 0.0f : 0.5f;
        for (float x : {-0.5f, 0.5f})
            for (float y : {-ys, ys})
                for (float z : {-0.5f, 0.5f})
                    out.push_back(glm::vec3(m * glm::vec4(mesh->offset + mesh->size * glm::vec3(x, y, z), 1.0f)));
    }
    for (const engine::SceneObject* child : o.children()) meshCorners(*child, out);
}

// The screen rectangle round these points, as the camera on cameraObject
// draws them; points behind the camera are left out.
inline engine::Rect onScreen(const std::vector<glm::vec3>& world, const engine::SceneObject& cameraObject) {
    const auto& cam = *cameraObject.get<engine::Camera>();
    const glm::quat toCamera = glm::inverse(cameraObject.transform().rotation());
    const glm::vec3 eye = cameraObject.transform().position();
    const engine::Rect screen = engine::Ui::screen();
    const float aspect = screen.w / screen.h;
    const float t = std::tan(glm::radians(cam.fieldOfView) / 2);
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const glm::vec3& p : world) {
        const glm::vec3 q = toCamera * (p - eye);
        if (q.z <= 0.05f) continue;
        const float sx = (q.x / q.z / (t * aspect) * 0.5f + 0.5f) * screen.w;
        const float sy = (0.5f - q.y / q.z / t * 0.5f) * screen.h;
        x0 = std::min(x0, sx), x1 = std::max(x1, sx), y0 = std::min(y0, sy), y1 = std::max(y1, sy);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

inline engine::Rect meshesOnScreen(const engine::SceneObject& root, const engine::SceneObject& cameraObject) {
    std::vector<glm::vec3> corners;
    meshCorners(root, corners);
    return onScreen(corners, cameraObject);
}

inline bool overlap(const engine::Rect& a, const engine::Rect& b) {
    return std::min(a.x + a.w, b.x + b.w) > std::max(a.x, b.x) && std::min(a.y + a.h, b.y + b.h) > std::max(a.y, b.y);
}

} // namespace layouttest
