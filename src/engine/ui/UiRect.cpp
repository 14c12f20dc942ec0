/*
 * Turns anchors, pivot, position and size into a rectangle inside the parent's: centred anchors
 * and width 100 in a 1280-wide parent give x = 590.
 */
#include "engine/ui/UiRect.h"

namespace engine {

Rect UiRect::layout(const Rect& parent) const {
    const glm::vec2 lo{parent.x + parent.w * anchorMin.x, parent.y + parent.h * anchorMin.y};
    const glm::vec2 hi{parent.x + parent.w * anchorMax.x, parent.y + parent.h * anchorMax.y};
    const glm::vec2 span = hi - lo + size;
    const glm::vec2 anchorPoint = lo + (hi - lo) * pivot + position;
    return Rect{anchorPoint.x - span.x * pivot.x, anchorPoint.y - span.y * pivot.y, span.x, span.y};
}

} // namespace engine
