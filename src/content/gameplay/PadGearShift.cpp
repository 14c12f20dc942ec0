/*
 * Lets three gamepad buttons flip a slider between 0 and 1, once per update however many were
 * pressed, and only while its middle is not covered by other UI.
 */
#include "content/gameplay/PadGearShift.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Ui.h"

namespace content::gameplay {

bool PadGearShift::pressed() {
    using engine::Input;
    using engine::PadButton;
    // Every count is read, so a press of one button is not left for later.
    const bool x = Input::padPressedSince(PadButton::X, seen_[0]);
    const bool l = Input::padPressedSince(PadButton::LeftShoulder, seen_[1]);
    const bool r = Input::padPressedSince(PadButton::RightShoulder, seen_[2]);
    return x || l || r;
}

void PadGearShift::update() {
    // Comes before the slider checks, so presses made while it is disabled or covered are used up,
    // not acted on later.
    if (!pressed()) return;
    auto* slider = object().get<engine::Slider>();
    if (!slider || !slider->enabled() || !slider->interactable) return;
    const engine::Rect r = engine::Ui::rectOf(object());
    if (engine::Ui::hitTest({r.x + r.w * 0.5f, r.y + r.h * 0.5f}) != &object()) return;
    slider->setValue(slider->value() == 0 ? 1.0f : 0.0f);
}

} // namespace content::gameplay
