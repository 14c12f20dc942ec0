/*
 * Turns the drag of one finger into a wheel angle by adding up the small changes in the finger's
 * direction from the hub. onPointerEvent changes angle_ while held, update unwinds it once
 * pointer_ is -1, and both hand the result to publish, which sets DriverInput and the visible
 * rotation together.
 */
#include "drive/SteeringWheel.h"

#include "drive/DriverInput.h"
#include "engine/core/SceneObject.h"
#include "engine/time/Time.h"
#include "engine/ui/PointerArea.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/Ui.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace drive {
namespace {

// Degrees clockwise from straight up, on a screen whose y grows downwards.
bool pointerAngle(const engine::SceneObject& wheel, glm::vec2 p, float& out) {
    const glm::vec2 d = p - engine::Ui::rectOf(wheel).centre();
    if (glm::length(d) < 4.0f) return false; // too near the hub to tell a direction
    // Swapping the usual arguments puts zero at the top: d = (10, 0) gives 90 and d = (0, -10)
    // gives 0.
    out = glm::degrees(std::atan2(d.x, -d.y));
    return true;
}

} // namespace

SteeringWheel::SteeringWheel() { answerAs("SteeringWheel"); }

void SteeringWheel::awake() {
    if (!object().get<engine::PointerArea>()) object().add<engine::PointerArea>();
}

void SteeringWheel::onPointerEvent(const engine::PointerEvent& e) {
    using Kind = engine::PointerEvent::Kind;
    switch (e.kind) {
    case Kind::Down:
        // The first finger owns the wheel; others are ignored until it lifts.
        if (pointer_ >= 0) return;
        pointer_ = e.pointerId;
        hasLast_ = pointerAngle(object(), e.position, lastPointerAngle_);
        break;
    case Kind::Drag: {
        if (e.pointerId != pointer_) return;
        float a = 0;
        if (!pointerAngle(object(), e.position, a)) return;
        if (hasLast_) {
            // Takes the short way across the bottom: from 170 to -170 the raw -340 becomes +20.
            float delta = a - lastPointerAngle_;
            while (delta > 180) delta -= 360;
            while (delta < -180) delta += 360;
            angle_ = std::clamp(angle_ + delta, -maxAngle, maxAngle);
        }
        lastPointerAngle_ = a;
        hasLast_ = true;
        publish();
        break;
    }
    case Kind::Up:
        if (e.pointerId == pointer_) pointer_ = -1;
        break;
    default: break;
    }
}

void SteeringWheel::update() {
    if (pointer_ < 0 && angle_ != 0) {
        const float step = returnSpeed * static_cast<float>(engine::Time::unscaledDeltaTime());
        // Stops at zero instead of swinging past it: with 5 degrees left and a step of 7.2, the
        // result is 0.
        angle_ = angle_ > 0 ? std::max(0.0f, angle_ - step) : std::min(0.0f, angle_ + step);
    }
    publish();
}

void SteeringWheel::publish() {
    DriverInput::setWheel(value());
    // Negated because a positive turn about Z is anticlockwise while angle_ grows clockwise.
    transform().localRotation = glm::angleAxis(glm::radians(-angle_), glm::vec3(0, 0, 1));
}

void SteeringWheel::onEnabledChanged() {
    if (isActiveAndEnabled()) return;
    pointer_ = -1;
    angle_ = 0;
    publish();
}

void SteeringWheel::onActiveChanged() { onEnabledChanged(); }

} // namespace drive
