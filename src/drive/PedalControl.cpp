/*
 * Merges fingers, keys and gamepad into one pressed state for a pedal. Pointer events keep the
 * list of fingers on it, update() turns the polled keys into edges, and both end in press() and
 * release(), which tell DriverInput and run the bound actions. The pedal lets go only when the
 * last finger and the last key are gone, or when it is switched off.
 */
#include "drive/PedalControl.h"

#include "engine/core/Guard.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerArea.h"
#include "engine/ui/PointerEvent.h"

#include <algorithm>

namespace drive {

PedalControl::PedalControl(DriverInput::Pedal pedal) : pedal_(pedal) { answerAs("PedalControl"); }

PedalControl::~PedalControl() {
    // DriverInput outlives the pedal, so a press still open here would stay held. The onRelease
    // actions do not run.
    if (pressed_) DriverInput::release(pedal_);
}

void PedalControl::awake() {
    if (!object().get<engine::PointerArea>()) object().add<engine::PointerArea>();
}

void PedalControl::press() {
    // However many fingers and keys hold the pedal, it adds one press to DriverInput, matched by
    // one release.
    if (pressed_) return;
    pressed_ = true;
    DriverInput::press(pedal_);
    for (const auto& action : onPress) engine::guard("PedalControl.onPress", action);
}

void PedalControl::release() {
    if (!pressed_) return;
    pressed_ = false;
    DriverInput::release(pedal_);
    for (const auto& action : onRelease) engine::guard("PedalControl.onRelease", action);
}

// Blocks new presses only; a pedal already held stays held until its finger or key lifts.
bool PedalControl::locked() const {
    auto* b = object().get<engine::Button>();
    return b && (!b->interactable || !b->enabled());
}

namespace {
// A trigger pulled this far, or the stick pushed this far, holds a pedal.
constexpr float kPadHold = 0.2f;
// The stick must pass half way: at 0.4 no steering pedal is held.
constexpr float kStickHold = 0.5f;

bool keyFor(DriverInput::Pedal pedal) {
    using engine::Input;
    using engine::Key;
    using engine::PadAxis;
    using engine::PadButton;
    switch (pedal) {
    // The right trigger works the go pedal shown, forward in D and back in R.
    case DriverInput::Pedal::Accelerate:
        return Input::key(Key::Up) || Input::key(Key::W) || Input::padAxis(PadAxis::RightTrigger) > kPadHold;
    case DriverInput::Pedal::Reverse:
        return Input::key(Key::Down) || Input::key(Key::S) || Input::padAxis(PadAxis::RightTrigger) > kPadHold;
    case DriverInput::Pedal::Brake: return Input::key(Key::Space) || Input::padAxis(PadAxis::LeftTrigger) > kPadHold;
    case DriverInput::Pedal::SteerLeft:
        return Input::key(Key::Left) || Input::key(Key::A) || Input::padButton(PadButton::DpadLeft) ||
               Input::padAxis(PadAxis::LeftX) < -kStickHold;
    case DriverInput::Pedal::SteerRight:
        return Input::key(Key::Right) || Input::key(Key::D) || Input::padButton(PadButton::DpadRight) ||
               Input::padAxis(PadAxis::LeftX) > kStickHold;
    }
    return false;
}
} // namespace

void PedalControl::update() {
    bool down = keyFor(pedal_);
    for (engine::Key k : extraKeys) down = down || engine::Input::key(k);
    if (down && !keyHeld_) {
        // Noted even when locked, so a key held while the pedal unlocks does nothing until it is
        // pressed afresh.
        keyHeld_ = true;
        if (!locked()) press();
    } else if (!down && keyHeld_) {
        keyHeld_ = false;
        // A finger still on the pedal keeps it held after the key lifts; the Up branch below does
        // the same for a key.
        if (pointers_.empty()) release();
    }
}

void PedalControl::onPointerEvent(const engine::PointerEvent& e) {
    using Kind = engine::PointerEvent::Kind;
    if (e.kind == Kind::Down) {
        if (locked()) return;
        if (std::find(pointers_.begin(), pointers_.end(), e.pointerId) == pointers_.end()) pointers_.push_back(e.pointerId);
        press();
    } else if (e.kind == Kind::Up) {
        const auto it = std::find(pointers_.begin(), pointers_.end(), e.pointerId);
        // A finger refused while locked, or forgotten when the pedal was switched off, has no
        // entry and lets go of nothing.
        if (it == pointers_.end()) return;
        pointers_.erase(it);
        if (pointers_.empty() && !keyHeld_) release();
    }
}

void PedalControl::onEnabledChanged() {
    if (!isActiveAndEnabled()) {
        // Cleared first, so a late Up from these fingers finds no entry.
        pointers_.clear();
        release();
    }
}

void PedalControl::onActiveChanged() { onEnabledChanged(); }

} // namespace drive
