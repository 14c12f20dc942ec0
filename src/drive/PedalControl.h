#pragma once
// An on-screen pedal or steering button: held from the touch that presses
// it until that touch lifts (sliding off does not let go). Put it on an
// interface object with a UiRect; it adds the PointerArea it needs.
//
// While a Button on the same object is not interactable the pedal cannot be
// pressed (a tutorial can show a button and lock it). Hiding or disabling
// the pedal lets go of it.
//
// On a desktop the pedal's keys press it too while it is shown (Up/W
// accelerate, Down/S reverse, Space brake, Left/A and Right/D steer, and
// any extraKeys), so
// whatever the game binds to the pedal follows the keyboard as well. A
// gamepad presses it the same way: the right trigger the go pedal (forward
// or reverse, whichever is shown), the left trigger the brake, the d-pad or
// the left stick pushed well over the steering buttons.
//
// The game binds its own actions to the same presses:
//   pedal.onPress.push_back([&] { brakeLights.callByName("brakePress"); });

#include "drive/DriverInput.h"
#include "engine/core/Behaviour.h"
#include "engine/input/Input.h"

#include <functional>
#include <vector>

namespace drive {

class PedalControl : public engine::Behaviour {
public:
    explicit PedalControl(DriverInput::Pedal pedal);
    ~PedalControl() override;

    DriverInput::Pedal pedal() const { return pedal_; }
    bool pressed() const { return pressed_; }

    // More keys that hold this pedal while it is shown: the game gives the
    // drive set's brake Down and the reverse set's Up, so a key held against
    // the gear brakes instead of driving.
    std::vector<engine::Key> extraKeys;

    // Each runs in its own guard.
    std::vector<std::function<void()>> onPress;
    std::vector<std::function<void()>> onRelease;

    // What a touch does; for the autopilot and tests.
    void press();
    void release();

    void awake() override;
    void update() override;
    void onPointerEvent(const engine::PointerEvent& event) override;
    void onEnabledChanged() override;
    void onActiveChanged() override;

private:
    DriverInput::Pedal pedal_;
    bool locked() const;
    bool pressed_ = false;
    bool keyHeld_ = false;
    std::vector<int> pointers_;
};

} // namespace drive
