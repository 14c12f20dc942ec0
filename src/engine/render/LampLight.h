#pragma once
// A lamp that lights the ground around it (a street lamp's head) or a cone
// ahead of it (a headlight, along the object's +Z), when the scene's light
// switches lamps on. The renderer lights with the few nearest the view.

#include "engine/core/Color.h"
#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace engine {

class LampLight : public Component {
public:
    Color color{1.0f, 0.72f, 0.38f, 1.0f}; // sodium orange; brightness in the colour
    float range = 12.0f;                   // metres to where its light ends
    float coneDegrees = 0.0f;              // half angle of a spot's cone; 0 all round
    glm::vec3 offset{0.0f};                // from the object, in its own space
};

} // namespace engine
