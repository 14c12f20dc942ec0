#include "engine/ui/UiRect.h"

namespace engine {

Rect UiRect::resolve(const Rect& parent) const {
    const glm::vec2 lo{parent.x + parent.w * anchorMin.x, parent.y + parent.h * anchorMin.y};
    const glm::vec2 hi{parent.x + parent.w * anchorMax.x, parent.y + parent.h * anchorMax.y};
    const glm::vec2 span = hi - lo + size;
    const glm::vec2 anchorPoint = lo + (hi - lo) * pivot + position;
    const glm::vec2 scaled = span * scale;
    return Rect{anchorPoint.x - scaled.x * pivot.x, anchorPoint.y - scaled.y * pivot.y, scaled.x, scaled.y};
}

} // namespace engine
