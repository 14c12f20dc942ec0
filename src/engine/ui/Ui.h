#pragma once
// The interface layer of the running engine: layout of shown elements on
// the screen and the touches that press buttons, drag sliders and reach
// pointer areas. Positions are in reference units: the screen is 720 units
// high and as wide as its aspect makes it (1280 at 16:9).

#include "engine/ui/UiRect.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine {

class SceneObject;

struct UiElement {
    SceneObject* object;
    Rect rect;   // reference units, on screen
    float alpha; // product of the element's and its parents' alpha
    float scale; // product of the element's and its parents' scale: text and corners follow it
    // Clockwise turn on screen, in degrees, about the rectangle's centre: the
    // sum of the element's and its parents' transform turns about Z (a turn
    // towards -Z reads clockwise, y growing downwards). Drawing only; hit
    // testing uses the upright rectangle.
    float rotation = 0;
};

class Ui {
public:
    static void setScreenPixels(int width, int height);
    static Rect screen();
    static float pixelsPerUnit();
    static glm::vec2 toReference(glm::vec2 pixels);

    // Shown elements of the live scenes in drawing order (back to front).
    static std::vector<UiElement> shownElements();
    static Rect rectOf(const SceneObject& object);
    // The front-most element under the point that takes touches, or null.
    // A control (button, slider, pointer area) takes touches over its
    // touch rectangle, which is at least the minimum touch size. What the
    // player cannot see takes none: an element faded out (with its parents)
    // or one whose own picture is switched off.
    static SceneObject* hitTest(glm::vec2 position);
    // Where on a slider's object a finger sets `value` (its Slider's range;
    // vertical sliders grow upwards).
    static glm::vec2 sliderPoint(const SceneObject& sliderObject, float value);

    // The smallest touch target, in reference units: 48 dp, counting the
    // screen's short side as 390 dp (the smallest landscape phone, 844 x 390)
    // so no phone of our shapes gets less than that.
    static float minimumTouchSize();
    // A control's rectangle grown about its centre to the minimum touch size
    // where it is smaller; other rectangles as they are.
    static Rect touchRect(const SceneObject& object, const Rect& drawn);

    // A touch belongs to what it went down on: a button clicks when the
    // touch ends on it, a slider follows it, a pointer area hears its drags,
    // its leaving and coming back; no other area hears it enter.
    static void pointerDown(int pointerId, glm::vec2 position);
    static void pointerMove(int pointerId, glm::vec2 position);
    static void pointerUp(int pointerId, glm::vec2 position);
    // What the Back key does: clicks the front-most shown back button that a
    // touch at its centre would reach (not covered, interactable). False,
    // and nothing happens, where the screen has none.
    static bool pressBack();
    // Releases every touch (focus lost) without clicking.
    static void cancelPointers();
    static void reset();
};

} // namespace engine
