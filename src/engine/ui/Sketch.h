#pragma once
// A vector picture drawn inside the element's rectangle: filled convex
// shapes and lines, in the rectangle's own unit space ((0,0) top left,
// (1,1) bottom right). Maps and small pictograms are made of it, so they
// stay sharp at any size and need no bitmap. It takes no touches.

#include "engine/core/Color.h"
#include "engine/core/Component.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine {

class Sketch : public Component {
public:
    struct Shape {
        std::vector<glm::vec2> points; // unit space of the rectangle
        Color color{1, 1, 1, 1};
        float width = 0;     // reference units: a line this wide; 0 fills the (convex) shape
        bool closed = false; // a line back to its first point
    };
    std::vector<Shape> shapes; // drawn in order
};

} // namespace engine
