#pragma once
// Sets the light the scene is drawn in. The renderer takes the enabled one
// of the highest priority on a shown object; without one, a default day
// whose sky follows the camera's background.

#include "engine/core/Component.h"
#include "engine/render/LightSet.h"

namespace engine {

class SceneLight : public Component {
public:
    SceneLight() = default;
    explicit SceneLight(const LightSet& light, int priority = 0) : light(light), priority(priority) {}

    LightSet light;
    int priority = 0;
};

} // namespace engine
