#pragma once
// The drivable car: a raycast vehicle on the object's engine Rigidbody,
// with four wheels, driven by the driver's input (DriverInput) in the scheme
// of platform::VehicleController.
//
// On its object it finds or adds: a Rigidbody (mass from the tuning), a
// chassis BoxCollider when it has no solid collider of its own, and four
// wheel objects "WheelFL", "WheelFR", "WheelRL", "WheelRR" as children with
// a Wheel MeshRenderer whose axle is the wheel's local X (wheel objects
// already there, with meshes of their own, are used as they are). The
// wheels spin with the road and the front pair steers. A child "BodyPose"
// (the drawn body) sways with braking, power and turns (bodyPoseDegrees).
//
// Every frame (its update) it first applies the game's scheme flags
// (VehicleController::applySchemeFlags), then reads the driver. The wheels
// act on every physics step, so the car stands still at time scale 0.
//
// Driving: throttle pushes the car forward (positive) or in reverse
// (negative) up to the top speed; throttle against the way the car rolls
// brakes it first. Steering turns the front wheels by at most maxSteerAngle
// at a standstill, shrinking to highSpeedSteer of that at top speed.
// A kinematic car (frozen by the game) ignores input and keeps still.

#include "drive/CarTuning.h"
#include "drive/DriveControls.h"
#include "engine/core/Behaviour.h"
#include "platform/VehicleController.h"

#include <glm/glm.hpp>
#include <memory>
#include <optional>

namespace engine {
class Rigidbody;
}

namespace drive {

class Car : public engine::Behaviour, public platform::VehicleController {
public:
    explicit Car(CarTuning tuning = {});
    ~Car() override;

    const CarTuning& tuning() const;

    // platform::VehicleController
    float topSpeed() const override;
    void setTopSpeed(float kmh) override;
    float steeringInput() const override;

    // Speed along the car's nose in km/h; negative while reversing.
    float speedKmh() const;
    // How much the body's velocity changed in one of the last three physics
    // steps (the most), in
    // km/h. Read when a contact begins (contacts come right after their
    // step), it is how hard the car hit: a wall met at 20 km/h gives about
    // 20, a light prop brushed aside a little, rolling on a few tenths.
    float impactKmh() const;
    // What the car drives with this frame.
    DriveControls controls() const;
    // Angle of the front wheels now, degrees, positive to the right.
    float wheelSteerDegrees() const;
    // Drives with these instead of the driver (an autopilot); nullopt hands
    // control back. steeringInput() then reports their steering.
    void overrideControls(std::optional<DriveControls> controls);
    // 0 front left, 1 front right, 2 rear left, 3 rear right.
    engine::SceneObject* wheel(int index) const;
    // How far the drawn body now leans on its springs, degrees: x the pitch
    // (positive nose down), y the roll (positive leaning left). The body is
    // the child "BodyPose", when the car has one; the lean is only drawn.
    glm::vec2 bodyPoseDegrees() const;
    engine::Rigidbody* body() const;

    void awake() override;
    void start() override;
    void update() override;
    void lateUpdate() override;
    void onEnabledChanged() override;
    void onActiveChanged() override;

    struct Impl;

private:
    // Puts the wheels into the physics world while the car is shown and its
    // body simulated, and takes them out otherwise.
    void syncVehicle();
    void poseBody(float dt);
    std::unique_ptr<Impl> impl_;
};

} // namespace drive
