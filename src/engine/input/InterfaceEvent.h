#pragma once
// One event of the interface event stream that behaviours may listen to
// (Behaviour::onInterfaceEvent): the presses, drags and releases of the
// primary pointer fed in before the frame, then one layout and one repaint
// event, every frame.

#include <glm/glm.hpp>

namespace engine {

struct InterfaceEvent {
    enum class Type { Press, Drag, Release, Layout, Repaint };
    Type type = Type::Layout;
    glm::vec2 position{0.0f}; // pixels, top left origin; the pointer's for press, drag and release
};

} // namespace engine
