#pragma once
// A view into the scene. The renderer draws with the enabled camera of the
// highest depth whose object is shown.

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

class Camera : public Component {
public:
    float fieldOfView = 60.0f; // vertical, degrees
    bool orthographic = false;
    float orthographicSize = 5.0f; // half the view height, in metres
    float nearClip = 0.1f;
    float farClip = 500.0f;
    int depth = 0;
    Color background{0.55f, 0.75f, 0.95f, 1.0f};
};

} // namespace engine
