#include "drive/PedalControl.h"

#include "engine/core/Guard.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerArea.h"
#include "engine/ui/PointerEvent.h"

#include <algorithm>

namespace drive {

PedalControl::PedalControl(DriverInput::Pedal pedal) : pedal_(pedal) { answerAs("PedalControl"); }

PedalControl::~PedalControl() {
    if (pressed_) DriverInput::release(pedal_);
}

void PedalControl::awake() {
    if (!object().get<engine::PointerArea>()) object().add<engine::PointerArea>();
}

void PedalControl::press() {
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

void PedalControl::onPointerEvent(const engine::PointerEvent& e) {
    using Kind = engine::PointerEvent::Kind;
    if (e.kind == Kind::Down) {
        if (auto* b = object().get<engine::Button>(); b && (!b->interactable || !b->enabled())) return;
        if (std::find(pointers_.begin(), pointers_.end(), e.pointerId) == pointers_.end()) pointers_.push_back(e.pointerId);
        press();
    } else if (e.kind == Kind::Up) {
        const auto it = std::find(pointers_.begin(), pointers_.end(), e.pointerId);
        if (it == pointers_.end()) return;
        pointers_.erase(it);
        if (pointers_.empty()) release();
    }
}

void PedalControl::onEnabledChanged() {
    if (!isActiveAndEnabled()) {
        pointers_.clear();
        release();
    }
}

void PedalControl::onActiveChanged() { onEnabledChanged(); }

} // namespace drive
