#pragma once
// Presses the Button on its object when a gamepad button is pressed, as a
// touch would: only while the button is shown, usable and the front-most
// thing under its centre. Presses made while the object was hidden do not
// count when it shows (a Start that opened a panel does not also press the
// panel's own Start button).
//
//   pauseButton.add<engine::PadShortcut>(engine::PadButton::Start);

#include "engine/core/Behaviour.h"
#include "engine/input/Input.h"

namespace engine {

class PadShortcut : public Behaviour {
public:
    explicit PadShortcut(PadButton button) : button_(button) {}

    void awake() override { catchUp(); }
    void update() override;
    void onActiveChanged() override { catchUp(); }
    void onEnabledChanged() override { catchUp(); }

private:
    void catchUp();
    PadButton button_;
    unsigned seen_ = 0;
};

} // namespace engine
