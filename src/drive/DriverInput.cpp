#include "drive/DriverInput.h"

#include "engine/loop/Engine.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace drive {
namespace {

using Scheme = platform::VehicleController::Scheme;
using engine::Input;
using engine::Key;

struct State {
    // One count per Pedal, indexed by the enum's value, so a new pedal needs a larger array.
    std::array<int, 5> pressed{};
    float wheel = 0;
    float keyTilt = 0;
    // Starts at a number no real frame reaches, so that frame 0 still ticks.
    std::uint64_t tickedFrame = std::numeric_limits<std::uint64_t>::max();
};

State& state() {
    static State s;
    return s;
}

int& count(DriverInput::Pedal p) { return state().pressed[static_cast<std::size_t>(p)]; }

// Stops at the target instead of overshooting: from 0.9 towards 1 by 0.2 gives 1.
float towards(float value, float target, float step) {
    if (value < target) return std::min(value + step, target);
    return std::max(value - step, target);
}

// Left and right held together cancel to 0, which read treats like no key at all.
float keySteer() {
    const bool left = Input::key(Key::Left) || Input::key(Key::A);
    const bool right = Input::key(Key::Right) || Input::key(Key::D);
    return (right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f);
}

// The pad's stick steers by how far it is pushed; the d-pad steers fully.
float padSteer() {
    using engine::PadButton;
    const float dpad = (Input::padButton(PadButton::DpadRight) ? 1.0f : 0.0f) - (Input::padButton(PadButton::DpadLeft) ? 1.0f : 0.0f);
    if (dpad != 0) return dpad;
    return Input::padAxis(engine::PadAxis::LeftX);
}

} // namespace

void DriverInput::press(Pedal p) { ++count(p); }
// Stopping at 0 keeps a surplus release from cancelling the next press.
void DriverInput::release(Pedal p) { count(p) = std::max(0, count(p) - 1); }
bool DriverInput::held(Pedal p) { return count(p) > 0; }

void DriverInput::setWheel(float value) { state().wheel = std::clamp(value, -1.0f, 1.0f); }
float DriverInput::wheel() { return state().wheel; }

float DriverInput::tilt() {
    if (!Input::hasAccelerometer()) return state().keyTilt;
    const float x = Input::acceleration().x;
    // Subtracting the dead zone below makes steering grow from 0 at its edge, without a step: 0.28
    // g gives 0.22 / 0.44 = half lock.
    if (std::abs(x) < tiltDeadZone) return 0.0f;
    // Full lock at tiltFullScale, measured from the edge of the dead zone.
    const float t = (std::abs(x) - tiltDeadZone) / (tiltFullScale - tiltDeadZone);
    return std::copysign(std::min(t, 1.0f), x);
}

void DriverInput::tick(Scheme scheme) {
    State& s = state();
    if (engine::Engine::running()) {
        const std::uint64_t frame = engine::Time::frameCount();
        if (frame == s.tickedFrame) return;
        s.tickedFrame = frame;
    }
    // Unscaled time keeps the tilt moving at time scale 0. With the engine not running, the step
    // is 0 and the tilt holds.
    const float dt = engine::Engine::running() ? static_cast<float>(engine::Time::unscaledDeltaTime()) : 0.0f;
    // In other schemes, or with an accelerometer, this is 0, so leftover tilt drains back to
    // level.
    const float keys = scheme == Scheme::Tilt && !Input::hasAccelerometer() ? keySteer() : 0.0f;
    if (keys != 0) s.keyTilt = towards(s.keyTilt, keys, keyTiltRate * dt);
    else s.keyTilt = towards(s.keyTilt, 0.0f, keyTiltReturn * dt);
}

DriveControls DriverInput::read(Scheme scheme) {
    DriveControls c;
    // The way the car goes is the gear's: only the go pedal on screen (which
    // the keys and the pad press too) drives, so a key held against the
    // gear never drives the car the other way nor cancels the pedal.
    c.throttle = (held(Pedal::Accelerate) ? 1.0f : 0.0f) - (held(Pedal::Reverse) ? 1.0f : 0.0f);
    c.brake = held(Pedal::Brake) || Input::key(Key::Space) ? 1.0f : 0.0f;
    const float keys = keySteer();
    switch (scheme) {
    case Scheme::TouchButtons:
        c.steering = (held(Pedal::SteerRight) ? 1.0f : 0.0f) - (held(Pedal::SteerLeft) ? 1.0f : 0.0f);
        if (keys != 0) c.steering = keys;
        break;
    case Scheme::SteeringWheel:
        c.steering = keys != 0 ? keys : wheel();
        break;
    case Scheme::Tilt:
        // Without an accelerometer the keys already move the tilt.
        c.steering = keys != 0 && Input::hasAccelerometer() ? keys : tilt();
        break;
    }
    // A pad in the player's hands steers in every scheme.
    if (const float pad = padSteer(); pad != 0 && keys == 0) c.steering = pad;
    c.steering = std::clamp(c.steering, -1.0f, 1.0f);
    return c;
}

// Also forgets the last ticked frame, so tick can act again within the same frame.
void DriverInput::reset() { state() = State{}; }

} // namespace drive
