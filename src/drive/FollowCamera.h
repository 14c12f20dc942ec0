#pragma once
// The camera that follows the car: `height` metres above it and `distance`
// metres behind it along its heading (negative: ahead of it, looking back),
// tilted down by `pitch` degrees. It glides to that place in real time, so
// a changed view or a turning car is followed smoothly and a paused game
// can still change its view; it jumps straight there when it first runs
// and whenever it is shown again.
//
// Put it on the camera's object. It only moves the transform: the view
// looks along the object's forward (+Z).

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "platform/VehicleController.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace drive {

class FollowCamera : public engine::Behaviour, public platform::VehicleController::FollowCamera {
public:
    FollowCamera();

    engine::SceneObject* target() const override { return target_.tryGet(); }
    void setTarget(engine::SceneObject* target) override;
    float height() const override { return height_; }
    void setHeight(float metres) override { height_ = metres; }
    float distance() const override { return distance_; }
    void setDistance(float metres) override { distance_ = metres; }
    float pitch() const override { return pitch_; }
    void setPitch(float degrees) override { pitch_ = degrees; }

    // How quickly it closes on its place, per second of real time; 0 jumps.
    float smoothing = 6.0f;

    // Where the settings put the camera for the target as it stands now.
    glm::vec3 desiredPosition() const;
    glm::quat desiredRotation() const;
    // Jumps to that place now.
    void snap();

    void start() override;
    void lateUpdate() override;
    void onActiveChanged() override;

private:
    glm::vec3 heading() const;
    engine::Ref<engine::SceneObject> target_;
    float height_ = 2.8f;
    float distance_ = 4.5f;
    float pitch_ = 36.0f;
    bool jump_ = true;
};

} // namespace drive
