#include "content/ui/BackKey.h"

#include "engine/input/Input.h"
#include "engine/ui/Ui.h"

namespace content::ui {

void BackKey::update() {
    if (engine::Input::keyPressed(engine::Key::Escape)) engine::Ui::pressBack();
}

} // namespace content::ui
