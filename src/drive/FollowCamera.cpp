/*
 * Keeps a camera at a set place relative to its target. Position and rotation are worked out
 * afresh from the target's flattened heading, then lateUpdate either glides there or snaps when a
 * jump is pending.
 */
#include "drive/FollowCamera.h"

#include "engine/core/SceneObject.h"
#include "engine/time/Time.h"

#include <cmath>

namespace drive {

FollowCamera::FollowCamera() { answerAs("FollowCamera"); }

void FollowCamera::setTarget(engine::SceneObject* target) {
    target_ = target;
    jump_ = true;
}

// Needs a live target; snap and lateUpdate check for one first.
glm::vec3 FollowCamera::heading() const {
    const engine::SceneObject* t = target_.get();
    glm::vec3 f = t->transform().forward();
    f.y = 0;
    // A car on its nose or tail has no heading of its own: keep north.
    return glm::length(f) < 1e-4f ? glm::vec3(0, 0, 1) : glm::normalize(f);
}

glm::vec3 FollowCamera::desiredPosition() const {
    return target_->transform().position() - heading() * distance_ + glm::vec3(0, height_, 0);
}

glm::quat FollowCamera::desiredRotation() const {
    // A negative distance puts the camera ahead, so it must look back.
    const glm::vec3 look = distance_ < 0 ? -heading() : heading();
    const float yaw = std::atan2(look.x, look.z);
    return glm::angleAxis(yaw, glm::vec3(0, 1, 0)) * glm::angleAxis(glm::radians(pitch_), glm::vec3(1, 0, 0));
}

void FollowCamera::snap() {
    if (!target_) return;
    transform().setPosition(desiredPosition());
    transform().setRotation(desiredRotation());
    jump_ = false;
}

void FollowCamera::start() { snap(); }

void FollowCamera::lateUpdate() {
    if (!target_) return;
    if (jump_ || smoothing <= 0) {
        snap();
        return;
    }
    const float dt = static_cast<float>(engine::Time::unscaledDeltaTime());
    // The exponential makes the glide independent of frame rate: smoothing 6 at 1/60 s covers
    // about 9.5% of the gap.
    const float k = 1.0f - std::exp(-smoothing * dt);
    transform().setPosition(glm::mix(transform().position(), desiredPosition(), k));
    transform().setRotation(glm::slerp(transform().rotation(), desiredRotation(), k));
}

void FollowCamera::onActiveChanged() { jump_ = true; }

} // namespace drive
