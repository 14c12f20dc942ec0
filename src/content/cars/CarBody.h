#pragma once
// The low-poly body of a car built from boxes and cylinders under a parent
// object: used by the menu's turntable models and by the drivable cars.
// The car faces +Z; its origin is on the ground between the axles.

#include <vector>

namespace engine {
class Scene;
class SceneObject;
} // namespace engine

namespace content {

struct CarInfo;

struct CarBodyParts {
    engine::SceneObject* root = nullptr;           // "Body", child of the parent
    engine::SceneObject* brakeLampLeft = nullptr;  // red lamps, shown while braking
    engine::SceneObject* brakeLampRight = nullptr;
    std::vector<engine::SceneObject*> wheels;      // front left, front right, rear left, rear right
};

// Half extents of the body's footprint (x half width, z half length), its
// height, the bonnet line and the cabin (its length and how far it sits
// towards the front), for colliders and bays.
struct CarDimensions {
    float halfWidth;
    float halfLength;
    float height;
    float belt;
    float cabinLength;
    float cabinOffset;
};
CarDimensions carDimensions(const CarInfo& car);

// withWheels: false when the vehicle package draws its own wheels.
CarBodyParts buildCarBody(engine::Scene& scene, engine::SceneObject& parent, const CarInfo& car,
                          bool withWheels = true);

} // namespace content
