#pragma once
// A vector picture drawn inside the element's rectangle: filled convex
// shapes and lines, in the rectangle's own unit space ((0,0) top left,
// (1,1) bottom right). Maps and small pictograms are made of it, so they
// stay sharp at any size and need no bitmap. It takes no touches.

#include "engine/core/Color.h"
#include "engine/core/Component.h"

#include <functional>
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
    using Make = std::function<std::shared_ptr<const Shapes>()>;

    // The shapes, drawn in order.
    void set(Shapes list) {
        make_ = nullptr;
        shapes_ = std::make_shared<const Shapes>(std::move(list));
    }
    // Shapes made the first time they are drawn or read, then held. The
    // list may be shared: the level grid makes a level's map only once its
    // page shows, and a cell's two sketches of it hold one list.
    void makeOnFirstUse(Make make) {
        make_ = std::move(make);
        shapes_.reset();
    }
    const Shapes& list() const {
        if (make_) {
            shapes_ = make_();
            make_ = nullptr;
        }
        static const Shapes none;
        return shapes_ ? *shapes_ : none;
    }

private:
    mutable Make make_;
    mutable std::shared_ptr<const Shapes> shapes_;
};

} // namespace engine
