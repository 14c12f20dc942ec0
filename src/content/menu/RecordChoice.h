#pragma once
// A row of choices of the settings card kept in the stored player record,
// one button a value: the button of the value the key reads shows in the
// chosen colour, the others in the plain one, and a tap writes its value.
// It follows the record every frame, so the menu's card and the pause
// panel's agree, and a value written elsewhere (a first start's
// measurement) shows too.

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

#include <cstdint>
#include <string>
#include <vector>

namespace content::menu {

class RecordChoice : public engine::Behaviour {
public:
    RecordChoice() { answerAs("RecordChoice"); }

    struct Option {
        std::int32_t value = 0;
        engine::Ref<engine::Image> shown; // the option's button
    };
    std::string key;
    std::vector<Option> options;
    engine::Color chosen, other;

    void choose(std::int32_t value);

    void awake() override { update(); }
    void update() override;
};

} // namespace content::menu
