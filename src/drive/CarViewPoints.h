#pragma once
// Where the cameras of the vehicle package look from on one car, in the
// car's own space (x right, y up, z forward, from the car object's origin).
// The body's builder fills it in; a car without one gets the defaults.

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace drive {

class CarViewPoints : public engine::Component {
public:
    // The follow camera counts its height from this far above the origin
    // (about the roof): the body's builder picks it so that the start-up
    // view's bottom edge falls just behind the rear bumper.
    float pivotHeight = 1.2f;
    // Nose to tail, metres.
    float length = 4.2f;
    // The driver's eyes, just ahead of the windscreen so the glass never
    // fills the view, and how far they look down: the bonnet stays in sight.
    glm::vec3 driverEye{0.0f, 1.0f, 0.8f};
    float driverPitch = 6.0f;
};

} // namespace drive
