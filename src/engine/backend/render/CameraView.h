#pragma once
// The view the scene is drawn from: the enabled camera of the highest
// depth on a shown object, or a default view over the origin when the
// scene has none. The engine's frame is +X right, +Y up, +Z forward, so the
// view matrix mirrors GL's right-handed eye space: faces wound
// counter-clockwise in the world reach the screen clockwise.

#include "engine/core/Color.h"

#include <glm/glm.hpp>

namespace engine {
class Camera;
class Engine;
} // namespace engine

namespace engine::backend {

struct CameraView {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 position{0.0f};
    glm::vec3 forward{0, 0, 1};
    float nearClip = 0.1f;
    float farClip = 500.0f;
    float fieldOfView = 60.0f; // vertical degrees (perspective), top edge to bottom edge
    // Tangents of the angles from the view's axis to its top and bottom
    // edges (perspective; equal unless the camera widens upwards).
    float tanTop = 0.57735f;
    float tanBottom = 0.57735f;
    bool orthographic = false;
    float orthographicSize = 5.0f;
    float aspect = 16.0f / 9.0f;
    Color background{0.55f, 0.75f, 0.95f, 1.0f};
    bool fromScene = false;

    static const Camera* pick(Engine& engine);
    static CameraView of(const Camera* camera, float aspect);
    static CameraView lookAt(glm::vec3 eye, glm::vec3 target, float aspect);
};

} // namespace engine::backend
