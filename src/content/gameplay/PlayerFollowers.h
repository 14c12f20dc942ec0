#pragma once
// Small scene helpers that keep an object with the car being driven
// (GameManager::instance->Player), which is only known once the level starts.

#include "engine/core/Behaviour.h"

#include <glm/glm.hpp>

namespace content::gameplay {

// Points the follow camera on its object at the car in play, every frame
// before the camera moves (add it before the camera).
class FollowCameraTarget : public engine::Behaviour {
public:
    void lateUpdate() override;
};

// Circles the car slowly, looking at it: the celebration camera.
class OrbitPlayer : public engine::Behaviour {
public:
    float radius = 7.5f;
    float height = 3.5f;
    float degreesPerSecond = 40.0f;
    void onActiveChanged() override;
    void lateUpdate() override;

private:
    void place();
    float angle_ = 200.0f;
};

// Sits on the car (the completion confetti).
class StickToPlayer : public engine::Behaviour {
public:
    glm::vec3 offset{0, 1.5f, 0};
    void awake() override { lateUpdate(); }
    void lateUpdate() override;
};

} // namespace content::gameplay
