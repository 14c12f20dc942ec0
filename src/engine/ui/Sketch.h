#pragma once
// A vector picture drawn inside the element's rectangle: filled convex
// shapes and lines, in the rectangle's own unit space ((0,0) top left,
// (1,1) bottom right). Maps and small pictograms are made of it, so they
// stay sharp at any size and need no bitmap. It takes no touches.

#include "engine/core/Color.h"
#include "engine/core/Component.h"

#include <glm/glm.hpp>
#include <memory>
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
    using Shapes = std::vector<Shape>;

    // Drawn in order. The list is shared and never changed in place: a
    // picture shown in several places (a level's map in its grid cell and
    // under the padlock) is held once.
    std::shared_ptr<const Shapes> shapes;

    void set(Shapes list) { shapes = std::make_shared<const Shapes>(std::move(list)); }
    const Shapes& list() const {
        static const Shapes none;
        return shapes ? *shapes : none;
    }
};

} // namespace engine
