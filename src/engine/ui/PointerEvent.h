/*
 * One step of a finger's path, as plain data for pointer handlers.
 */
#pragma once

#include <glm/glm.hpp>

namespace engine {

struct PointerEvent {
    enum class Kind { Enter, Exit, Down, Drag, Up };
    Kind kind;
    int pointerId = 0;
    glm::vec2 position{0.0f}; // reference units
    glm::vec2 delta{0.0f};
};

} // namespace engine
