#pragma once
// The on-screen steering wheel: drag a finger round its centre to turn it;
// let go and it springs back to straight ahead. Put it on an interface
// object with a UiRect; it adds the PointerArea it needs.
//
// The wheel also turns its object's transform about Z (a right turn is
// clockwise on screen), for drawers that show rotation.

#include "engine/core/Behaviour.h"

#include <glm/glm.hpp>

namespace drive {

class SteeringWheel : public engine::Behaviour {
public:
    SteeringWheel();

    float maxAngle = 180.0f;    // degrees either way at full lock
    float returnSpeed = 360.0f; // degrees per second back to centre, real time

    float angle() const { return angle_; } // degrees, positive to the right
    float value() const { return angle_ / maxAngle; }
    bool held() const { return pointer_ >= 0; }

    void awake() override;
    void update() override;
    void onPointerEvent(const engine::PointerEvent& event) override;
    void onEnabledChanged() override;
    void onActiveChanged() override;

private:
    void publish();
    float angle_ = 0;
    float lastPointerAngle_ = 0;
    bool hasLast_ = false;
    int pointer_ = -1;
};

} // namespace drive
