#pragma once
// Shifts the gear slider on its object between D and R when X or a shoulder
// button of a gamepad is pressed (from N or P it goes to D), through the
// slider's own value change, as dragging it would. Only while the slider is
// usable and a touch on it would reach it.

#include "engine/core/Behaviour.h"

#include <array>

namespace content::gameplay {

class PadGearShift : public engine::Behaviour {
public:
    void awake() override { catchUp(); }
    void update() override;
    void onActiveChanged() override { catchUp(); }

private:
    bool pressed();
    void catchUp() { (void)pressed(); }
    std::array<unsigned, 3> seen_{};
};

} // namespace content::gameplay
