#pragma once
// The solid shape of a drivable car, and its parking core.
//
// The shape follows the body: the lower body from kerbStoneClearance above
// the road up to the bonnet line, over the whole footprint (wheels
// included), and the cabin above it. Low kerb stones pass under it on the
// wheels' springs; anything taller meets the body, for every car.
//
// Parking: a bay's goal is the bay shrunk by parkingReach on every side
// (content::bayGoalSize), and each car carries a small box tagged "Player"
// at its centre, parkingReach less its own half extents. The core reaches
// the goal exactly when the car's footprint lies within the bay's lines,
// so entering the goal means parked whichever car drives. No car is wider
// or longer than twice parkingReach.

#include <glm/glm.hpp>

namespace engine {
class Scene;
class SceneObject;
} // namespace engine

namespace content {

struct CarInfo;

inline constexpr float kerbStoneClearance = 0.2f;  // metres above the road
inline constexpr glm::vec2 parkingReach{1.0f, 2.6f}; // half width, half length

// Adds "Chassis" and "Cabin" (solid, untagged) and "ParkingCore" (solid,
// tagged "Player") under the car, whose origin rides rideHeight above the road.
void addCarColliders(engine::Scene& scene, engine::SceneObject& car, const CarInfo& info, float rideHeight);

// The goal zone of a bay of this size (width, length): where a parking core
// must be for the whole car to stand within the lines.
glm::vec2 bayGoalSize(glm::vec2 baySize);

} // namespace content
