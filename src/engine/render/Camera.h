#pragma once
// A view into the scene. The renderer draws with the enabled camera of the
// highest depth whose object is shown.

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

class Camera : public Component {
public:
    float fieldOfView = 60.0f; // vertical, degrees
    // On a screen too narrow to show this much across (degrees), the view
    // widens until it does; 0 never widens.
    float minHorizontalFieldOfView = 0.0f;
    // Where that widening goes: false shares it between the top and the
    // bottom; true gives it all to the top, so the bottom edge stays where
    // fieldOfView puts it (a camera over a car keeps the ground it shows
    // behind the car, and a narrow screen sees further ahead instead).
    bool widenUpwards = false;
    bool orthographic = false;
    float orthographicSize = 5.0f; // half the view height, in metres
    float nearClip = 0.1f;
    float farClip = 500.0f;
    int depth = 0;
    Color background{0.55f, 0.75f, 0.95f, 1.0f};
};

} // namespace engine
