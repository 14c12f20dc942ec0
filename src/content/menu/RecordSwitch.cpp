/*
 * Keeps no on or off state of its own: each answer is read from the record again.
 */
#include "content/menu/RecordSwitch.h"

#include "game/record/PlayerRecord.h"

namespace content::menu {

bool RecordSwitch::isOn() const { return game::readInt(key) == onValue; }

void RecordSwitch::turn(bool on) {
    game::writeInt(key, on ? onValue : offValue);
    update();
}

void RecordSwitch::update() {
    const bool on = isOn();
    // setActive is called only when a button's state is wrong, as this runs every frame.
    if (engine::SceneObject* o = onShown.tryGet(); o && o->activeSelf() != on) o->setActive(on);
    if (engine::SceneObject* o = offShown.tryGet(); o && o->activeSelf() == on) o->setActive(!on);
}

} // namespace content::menu
