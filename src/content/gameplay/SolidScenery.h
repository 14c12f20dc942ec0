#pragma once
// The check that what stands up in a level or the world can be touched:
// every drawn piece that is not flat (a plane, or no higher than a kerb
// stone the wheels ride over) must have a solid collider on itself or on a
// parent. Pieces of a pick-up or zone (under a trigger, with nothing solid
// above them) are not scenery, nor is the horizon past the lot's walls,
// which the car cannot reach.

#include <string>
#include <vector>

namespace engine {
class SceneObject;
}

namespace content {

// Highest a drawn piece may be and still lie flat, metres.
inline constexpr float flatHeight = 0.15f;

// Paths ("Props/Block/Top") of the pieces under `root` that the car would
// drive through; empty when everything is solid.
std::vector<std::string> collisionlessScenery(const engine::SceneObject& root);

} // namespace content
