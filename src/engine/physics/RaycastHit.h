/*
 * A plain record of a ray hit, whose collider starts as null.
 */
#pragma once

#include <glm/glm.hpp>

namespace engine {

class Collider;

struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0;
    Collider* collider = nullptr;
};

} // namespace engine
