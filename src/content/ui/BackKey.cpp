#include "content/ui/BackKey.h"

#include "engine/input/Input.h"
#include "engine/ui/Ui.h"

namespace content::ui {

// A press from before this scene (the one that left the last screen) is
// not this scene's to answer.
void BackKey::awake() { engine::Input::keyPressedSince(engine::Key::Escape, seen_); }

void BackKey::update() {
    if (engine::Input::keyPressedSince(engine::Key::Escape, seen_)) engine::Ui::pressBack();
}

} // namespace content::ui
