#pragma once
// The camera that drives with the car. In its follow view it stands
// `height` metres above the car's pivot, about its roof (CarViewPoints; the
// target's origin when it has none), and `distance` metres behind it along its
// heading (negative: ahead of it, looking back), tilted down by `pitch`
// degrees. It glides to that place in real time, so a changed view or a
// turning car is followed smoothly and a paused game can still change its
// view; it jumps straight there when it first runs, whenever it is shown
// again and when the view changes.
//
// Two more views ignore height, distance and pitch (which it keeps, so the
// follow view comes back as the game last set it): straight down from above
// the car, turning with it (the car's nose points up the screen), and the
// driver's eyes with the bonnet in sight. Both sit fast on the car.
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
    // Numbered as the game stores the player's choice.
    enum class View { Follow = 0, TopDown = 1, Driver = 2 };

    FollowCamera();

    engine::SceneObject* target() const override { return target_.tryGet(); }
    void setTarget(engine::SceneObject* target) override;
    float height() const override { return height_; }
    void setHeight(float metres) override { height_ = metres; }
    float distance() const override { return distance_; }
    void setDistance(float metres) override { distance_ = metres; }
    float pitch() const override { return pitch_; }
    void setPitch(float degrees) override { pitch_ = degrees; }

    View view() const { return view_; }
    void setView(View view);

    // How quickly the follow view closes on its place, per second of real
    // time; 0 jumps.
    float smoothing = 6.0f;
    // The top-down view: metres above the car's origin, and how far ahead
    // of the car the middle of the screen lies.
    float topDownHeight = 13.0f;
    float topDownAhead = 1.5f;

    // Where the chosen view puts the camera for the target as it stands now.
    glm::vec3 desiredPosition() const;
    glm::quat desiredRotation() const;
    // Jumps to that place now.
    void snap();

    void start() override;
    void lateUpdate() override;
    void onActiveChanged() override;

private:
    glm::vec3 heading() const;
    float pivotHeight() const;
    engine::Ref<engine::SceneObject> target_;
    float height_ = 2.8f;
    float distance_ = 4.5f;
    float pitch_ = 36.0f;
    View view_ = View::Follow;
    bool jump_ = true;
};

} // namespace drive
