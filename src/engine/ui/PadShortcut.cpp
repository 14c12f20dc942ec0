/*
 * Turns a gamepad press into a click if a touch at the button's centre would land on it.
 */
#include "engine/ui/PadShortcut.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Ui.h"

namespace engine {

void PadShortcut::catchUp() { Input::padPressedSince(button_, seen_); }

void PadShortcut::update() {
    // Asked first, so a press on an unusable button is not kept for later.
    if (!Input::padPressedSince(button_, seen_)) return;
    auto* b = object().get<Button>();
    if (!b || !b->interactable) return;
    const Rect r = Ui::rectOf(object());
    if (Ui::hitTest({r.x + r.w * 0.5f, r.y + r.h * 0.5f}) != &object()) return; // covered or see-through
    b->click();
}

} // namespace engine
