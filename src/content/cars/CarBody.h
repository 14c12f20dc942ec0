#pragma once
// The body of a car under a parent object, modelled from its style's swept
// shapes (content/cars/CarShapes): used by the menu's turntable models and
// by the drivable cars. The car faces +Z; its origin is on the ground
// between the axles.

#include "engine/render/MeshShape.h"

#include <glm/glm.hpp>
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

// withWheels: false when the drivable car makes its own (buildCarWheel).
CarBodyParts buildCarBody(engine::Scene& scene, engine::SceneObject& parent, const CarInfo& car,
                          bool withWheels = true);

// One wheel object named `name` under `parent` at `centre`, turning about its
// local X: its mesh is a child "Tyre" (tyre and rim), turned so the rim's
// face looks outwards on either side. The rim style is the mesh's shape, so
// setRimStyle swaps it.
engine::SceneObject& buildCarWheel(engine::Scene& scene, engine::SceneObject& parent, const char* name,
                                   glm::vec3 centre, float radius, float width, engine::RimStyle rim);
void setRimStyle(engine::SceneObject& wheel, engine::RimStyle rim);

} // namespace content
