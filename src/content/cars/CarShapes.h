#pragma once
// The swept shapes of each body style, made once and shared by every car
// of that style (the turntable's and the drivable ones): the lower body with
// its bonnet, boot and wheel arches, the glasshouse, the roof and the
// bumpers. In metres, the car facing +Z, the ground at y = 0.

#include "content/cars/CarCatalog.h"
#include "engine/render/MeshShape.h"

#include <memory>

namespace content {

// The measures of one body style.
struct CarShape {
    float width, length;
    float sillHeight;   // underside of the body
    float beltHeight;   // top of the lower body (bonnet line)
    float roofHeight;
    float cabinLength;
    float cabinOffset;  // +z: cabin towards the front
    float wheelRadius;
    float wheelBase;    // distance between the axles
};
CarShape carShapeOf(BodyStyle style);

struct CarShapes {
    std::shared_ptr<const engine::MeshShape> lower, glass, roof, bumperFront, bumperRear;
};
const CarShapes& carShapes(BodyStyle style);

// How much narrower the glasshouse is at the roof than at the belt (0..0.5).
float glassTumblehome(BodyStyle style);

// The rims each style wears unless told otherwise.
engine::RimStyle defaultRimStyle(BodyStyle style);

} // namespace content
