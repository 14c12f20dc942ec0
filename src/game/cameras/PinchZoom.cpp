/*
 * Compares the distance between two fingers now with that of the previous frame and applies the
 * difference to the camera's zoom. Any other number of touches leaves the zoom alone.
 */
#include "game/cameras/PinchZoom.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <glm/glm.hpp>

namespace game {

namespace {
// The limits keep the angle strictly between 0 and 180 degrees, where a perspective view is
// defined.
constexpr float kMinFieldOfView = 0.1f;
constexpr float kMaxFieldOfView = 179.9f;
constexpr float kMinOrthoSize = 0.1f;
} // namespace

PinchZoom::PinchZoom() { answerAs("PinchZoom"); }

void PinchZoom::update() {
    const auto& touches = engine::Input::touches();
    if (touches.size() != 2) return;
    const engine::TouchPoint& a = touches[0];
    const engine::TouchPoint& b = touches[1];
    // Subtracting each delta gives the earlier positions. Fingers going from 100 to 120 pixels
    // apart give a change of -20, which at speed 0.5 narrows the field of view by 10 degrees.
    const float before = glm::length((a.position - a.deltaPosition) - (b.position - b.deltaPosition));
    const float now = glm::length(a.position - b.position);
    const float change = before - now; // positive when the fingers close

    auto* camera = object().get<engine::Camera>();
    if (!camera) return;
    if (camera->orthographic) {
        camera->orthographicSize = std::max(camera->orthographicSize + change * orthoZoomSpeed, kMinOrthoSize);
    } else {
        camera->fieldOfView =
            std::clamp(camera->fieldOfView + change * perspectiveZoomSpeed, kMinFieldOfView, kMaxFieldOfView);
    }
}

} // namespace game
