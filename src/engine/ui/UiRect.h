#pragma once
// Where an interface element sits, in reference units of a 1280 x 720
// screen. Anchors are fractions of the parent's rectangle (0,0 top left);
// with both anchors equal the element keeps its size and sits at
// `position` from the anchor, its `pivot` on that point.

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace engine {

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(glm::vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    glm::vec2 centre() const { return {x + w * 0.5f, y + h * 0.5f}; }
};

class UiRect : public Component {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 position{0.0f}; // offset of the pivot from the anchor point
    glm::vec2 size{100.0f};   // added to the anchors' span
    float scale = 1.0f;       // about the pivot, children included; value animations pulse it
    float alpha = 1.0f;       // multiplies every colour below it
    // On a root object only: roots with a higher order are drawn over (and
    // take touches before) those with a lower one; equal orders keep scene
    // order. Overlays in the survivors' scene (house ads) use it to stay on top.
    int sortOrder = 0;

    // The rectangle in the parent's layout space, before `scale`.
    Rect layout(const Rect& parent) const;
    // The pivot point of a laid-out rectangle, about which `scale` works.
    glm::vec2 pivotPoint(const Rect& laidOut) const { return {laidOut.x + laidOut.w * pivot.x, laidOut.y + laidOut.h * pivot.y}; }

    // Helpers for builders.
    UiRect& anchor(glm::vec2 a) {
        anchorMin = anchorMax = pivot = a;
        return *this;
    }
    UiRect& stretch() {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        size = {0, 0};
        return *this;
    }
};

} // namespace engine
