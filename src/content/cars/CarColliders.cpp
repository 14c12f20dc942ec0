/*
 * Hangs two body boxes and a parking core under a car, with heights measured from the road and
 * then lowered by rideHeight, and sizes the bay goal to match that core through the shared
 * parkingReach.
 */
#include "content/cars/CarColliders.h"

#include "content/cars/CarBody.h"
#include "content/cars/CarCatalog.h"
#include "engine/physics/BoxCollider.h"
#include "engine/core/Scene.h"

#include <algorithm>

namespace content {

void addCarColliders(engine::Scene& s, engine::SceneObject& car, const CarInfo& info, float rideHeight) {
    const CarDimensions d = carDimensions(info);
    auto& chassis = s.create("Chassis", &car);
    const float lowerH = d.belt - kerbStoneClearance;
    chassis.add<engine::BoxCollider>(glm::vec3(d.halfWidth * 2, lowerH, d.halfLength * 2),
                                     glm::vec3(0, kerbStoneClearance + lowerH * 0.5f - rideHeight, 0));
    auto& cabin = s.create("Cabin", &car);
    const float cabinH = d.height - d.belt;
    cabin.add<engine::BoxCollider>(glm::vec3(d.halfWidth * 1.72f, cabinH, d.cabinLength),
                                   glm::vec3(0, d.belt + cabinH * 0.5f - rideHeight, d.cabinOffset));
    auto& core = s.create("ParkingCore", &car);
    core.setTag("Player");
    // A half width of 0.875 m leaves 1.0 - 0.875 = 0.125; a car as large as parkingReach still
    // gets a box 2 cm across.
    const glm::vec2 half = glm::max(parkingReach - glm::vec2(d.halfWidth, d.halfLength), glm::vec2(0.01f));
    // Inside the lower body, so it meets nothing the body has not met first.
    core.add<engine::BoxCollider>(glm::vec3(half.x * 2, 0.1f, half.y * 2),
                                  glm::vec3(0, kerbStoneClearance + lowerH * 0.5f - rideHeight, 0));
}

// A 3 by 6 m bay gives a goal of 1.0 by 0.8 m; the floor keeps a small bay's goal above zero.
glm::vec2 bayGoalSize(glm::vec2 baySize) { return glm::max(baySize - parkingReach * 2.0f, glm::vec2(0.02f)); }

} // namespace content
