#pragma once
// Lets the Back key (a phone's back button, Escape on a desktop, a
// gamepad's back button) press the screen's own back, close or pause
// control (engine::Button::back); where a screen has none it does nothing.

#include "engine/core/Behaviour.h"

namespace content::ui {

class BackKey : public engine::Behaviour {
public:
    BackKey() { answerAs("BackKey"); }
    void awake() override;
    void update() override;

private:
    unsigned seen_ = 0; // presses of Back already answered
};

} // namespace content::ui
