#pragma once
// A switch of the settings card kept in the stored player record: its ON
// button shows while the key reads `onValue`, OFF otherwise, and a tap on
// the one showing writes the other value. It follows the record every frame,
// so the menu's card and the pause panel's agree.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

#include <cstdint>
#include <string>

namespace content::menu {

class RecordSwitch : public engine::Behaviour {
public:
    RecordSwitch() { answerAs("RecordSwitch"); }

    std::string key;
    std::int32_t onValue = 1, offValue = 0;
    engine::Ref<engine::SceneObject> onShown, offShown; // the buttons showing "ON" and "OFF"

    bool isOn() const;
    void turn(bool on);

    void awake() override { update(); }
    void update() override;
};

} // namespace content::menu
