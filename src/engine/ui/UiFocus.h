#pragma once
// Walking the interface without touching it: the d-pad or the left stick
// (or the arrow keys) moves a focus between the buttons the player could
// press now, A (or Enter) presses the focused one.
//
// A button can take the focus while it is shown, enabled, interactable,
// navigable, visible and the front-most thing under its own centre, so a
// covered button is as out of reach as it is for a finger. While the player
// uses a pad or the keys and no button has the focus, the screen's main
// action takes it (Button::mainAction), else the largest button there (the
// first in reading order among equals): opening a panel puts the focus on it
// straight away. It never comes to an ad or a promotion (Button::advert) by
// itself; on a screen of ads alone a d-pad press takes it there. A touch hides the focus; the next pad or
// key press shows it again where it was, without moving it.

#include <glm/glm.hpp>

namespace engine {

class SceneObject;

class UiFocus {
public:
    // Reads this frame's presses; the engine calls it once a frame.
    static void update();
    // The focused button's object, or null.
    static SceneObject* focused();
    // Whether to draw the focus: there is one and the last input was not a touch.
    static bool visible();

    // One step towards `direction` (reference units: +y is down); false
    // when nothing lies that way.
    static bool move(glm::vec2 direction);
    // Presses the focused button; false when there is none or it cannot be pressed.
    static bool activate();
    static void reset();
};

} // namespace engine
