#pragma once
// A pressable element. Its click actions run when a touch that began on it
// ends on it, while the button is interactable and shown.

#include "engine/core/Component.h"

#include <functional>
#include <vector>

namespace engine {

class Button : public Component {
public:
    bool interactable = true;
    // The screen's back, close or pause control: the Back key (Escape on a
    // desktop) presses it while it is the front-most one a finger can reach.
    bool back = false;
    // Reached by the d-pad's focus (UiFocus). Controls that the pad works
    // another way (a pedal, the pause button on Start) opt out.
    bool navigable = true;
    // The screen's main action (the level to play, RESUME, NEXT): the pad's
    // focus starts here when it comes to the screen.
    bool mainAction = false;
    // An ad or a promotion: the focus never starts on it; the player steps
    // onto it with the d-pad or the stick.
    bool advert = false;
    std::vector<std::function<void()>> onClick;

    // Runs the click actions, each in its own guard. False when the button
    // cannot be pressed now.
    bool click();
    bool pressed() const { return pressed_; }
    void setPressed(bool p) { pressed_ = p; }

private:
    bool pressed_ = false;
};

} // namespace engine
