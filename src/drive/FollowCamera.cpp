/*
 * Works out a camera pose from a target object and moves the camera's own transform to it.
 * lateUpdate() either blends toward the pose that desiredPosition() and desiredRotation() give, or
 * hands over to snap(). A new target, a new view or a change of activity only raises jump_; the
 * next snap() makes the move and lowers it. The helpers and both desired functions use the target
 * unchecked, so a caller must have one set.
 */
#include "drive/FollowCamera.h"

#include "drive/CarViewPoints.h"
#include "engine/core/SceneObject.h"
#include "engine/time/Time.h"

#include <cmath>

namespace drive {
namespace {

// Pitch applies first, then yaw: a look along +X gives a yaw of 90 degrees, and a positive pitch
// tips the view down.
glm::quat yawPitch(glm::vec3 look, float pitchDegrees) {
    const float yaw = std::atan2(look.x, look.z);
    return glm::angleAxis(yaw, glm::vec3(0, 1, 0)) * glm::angleAxis(glm::radians(pitchDegrees), glm::vec3(1, 0, 0));
}

} // namespace

FollowCamera::FollowCamera() { answerAs("FollowCamera"); }

void FollowCamera::setTarget(engine::SceneObject* target) {
    target_ = target;
    jump_ = true;
}

void FollowCamera::setView(View view) {
    // Choosing the current view again must not cut a glide short.
    if (view == view_) return;
    view_ = view;
    jump_ = true;
}

glm::vec3 FollowCamera::heading() const {
    const engine::SceneObject* t = target_.get();
    glm::vec3 f = t->transform().forward();
    f.y = 0;
    // A car on its nose or tail has no heading of its own: keep north.
    return glm::length(f) < 1e-4f ? glm::vec3(0, 0, 1) : glm::normalize(f);
}

float FollowCamera::pivotHeight() const {
    const auto* points = target_->get<CarViewPoints>();
    return points ? points->pivotHeight : 0.0f;
}

glm::vec3 FollowCamera::desiredPosition() const {
    const engine::Transform& t = target_->transform();
    switch (view_) {
    case View::TopDown: return t.position() + heading() * topDownAhead + glm::vec3(0, topDownHeight, 0);
    case View::Driver: {
        const auto* points = target_->get<CarViewPoints>();
        const glm::vec3 eye = points ? points->driverEye : CarViewPoints{}.driverEye;
        // The eye takes the car's full rotation, roll included, while desiredRotation() keeps the
        // horizon level.
        return t.position() + t.rotation() * eye;
    }
    case View::Follow: break;
    }
    return t.position() - heading() * distance_ + glm::vec3(0, pivotHeight() + height_, 0);
}

glm::quat FollowCamera::desiredRotation() const {
    switch (view_) {
    case View::TopDown: return yawPitch(heading(), 90.0f);
    case View::Driver: {
        const auto* points = target_->get<CarViewPoints>();
        return yawPitch(heading(), points ? points->driverPitch : CarViewPoints{}.driverPitch);
    }
    case View::Follow: break;
    }
    // With distance -4.5 the camera stands 4.5 m ahead, so it must look back along the heading.
    return yawPitch(distance_ < 0 ? -heading() : heading(), pitch_);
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
    // The added views sit fast on the car: a lagging seat or map would swim.
    if (jump_ || smoothing <= 0 || view_ != View::Follow) {
        // Smoothing 0 has to come here, since the blend below would give k = 0 and never move.
        snap();
        return;
    }
    const float dt = static_cast<float>(engine::Time::unscaledDeltaTime());
    // The exponential makes the glide independent of frame rate: at smoothing 6 and 1/60 s, k is
    // about 0.095.
    const float k = 1.0f - std::exp(-smoothing * dt);
    transform().setPosition(glm::mix(transform().position(), desiredPosition(), k));
    transform().setRotation(glm::slerp(transform().rotation(), desiredRotation(), k));
}

void FollowCamera::onActiveChanged() { jump_ = true; }

} // namespace drive
