#pragma once
// The driver's hands: what the on-screen pedals, the on-screen steering
// wheel, the device tilt and the keyboard say, merged for the scheme in use.
// One driver, shared by every car (only the shown car drives).
//
// Per scheme:
//   throttle and brake   pedals (Accelerate, Reverse, Brake) in every scheme
//   steering             TouchButtons: the SteerLeft / SteerRight pedals
//                        SteeringWheel: the on-screen wheel
//                        Tilt: Input::acceleration().x (in g; +0.5 g is full
//                        right, below 0.06 g counts as level)
// The keyboard works in every scheme: Up/W and Down/S press the go pedal
// shown (PedalControl), so the car goes the way of its gear; Space brakes,
// Left/A and Right/D steer. Throttle comes from the go pedals alone (the
// forward one in drive, the reverse one in reverse; a car still rolling the
// other way brakes first). With the tilt scheme on a machine without an accelerometer
// (a desktop), Left/A and Right/D tilt a virtual device instead: the tilt
// grows while a key is held (full in 0.4 s) and springs back to level when
// released. A gamepad's left stick (by how far it is pushed) or d-pad
// (fully) steers in every scheme; its triggers work the pedals (PedalControl).

#include "drive/DriveControls.h"
#include "platform/VehicleController.h"

namespace drive {

class DriverInput {
public:
    enum class Pedal { Accelerate, Reverse, Brake, SteerLeft, SteerRight };

    // Pressed while at least one press is not yet released.
    static void press(Pedal pedal);
    static void release(Pedal pedal);
    static bool held(Pedal pedal);

    // The on-screen wheel, -1 .. 1.
    static void setWheel(float value);
    static float wheel();

    // Tilt steering, -1 .. 1, exactly 0 when level.
    static float tilt();

    // Advances the keyboard tilt by this frame's real time; once a frame,
    // later calls in the same frame do nothing.
    static void tick(platform::VehicleController::Scheme scheme);
    static DriveControls read(platform::VehicleController::Scheme scheme);

    static void reset(); // tests

    static constexpr float tiltFullScale = 0.5f;   // g for full lock
    static constexpr float tiltDeadZone = 0.06f;   // g that still counts as level
    static constexpr float keyTiltRate = 2.5f;     // per second while a key is held
    static constexpr float keyTiltReturn = 4.0f;   // per second back to level
};

} // namespace drive
