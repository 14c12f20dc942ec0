#pragma once
// The intro flight of the Modern levels (21 to 40): a camera that starts
// high over the bay, looking down the course, and pulls back to the car,
// where the follow camera takes over.

#include "content/levels/LevelData.h"

namespace engine {
class SceneObject;
}

namespace content {

inline bool levelHasFlight(int number) { return number >= 21 && number <= 40; }

// Adds the flight camera and its waypoints under the level's root.
void addFlightCamera(engine::SceneObject& levelRoot, const LevelData& level);

} // namespace content
