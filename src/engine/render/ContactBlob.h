#pragma once
// A soft dark patch on the ground under an object (a car), where the sky's
// light cannot reach: it anchors the object to the ground even where the
// sun's shadow falls elsewhere or there is no sun. The renderer draws the
// one nearest the view.

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace engine {

class ContactBlob : public Component {
public:
    glm::vec2 halfSize{1.0f, 2.2f}; // across (+X) and along (+Z) the object, metres
    float strength = 0.45f;         // 0 .. 1: how dark its middle is
};

} // namespace engine
