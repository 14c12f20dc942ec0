#pragma once
// The level's traffic as scene objects: each vehicle of the level file's
// "traffic" list, driven along its path by a game::TrafficCar.

#include "content/levels/LevelData.h"

namespace engine {
class Scene;
class SceneObject;
} // namespace engine

namespace content {

// One vehicle under `parent` (the level's space): the driver object at the
// path's first point, with the body, its colliders and its lamps as the
// child "Vehicle". `index` picks a car's model and paint.
engine::SceneObject& buildTraffic(engine::Scene& scene, engine::SceneObject& parent, const TrafficData& traffic, int index);

} // namespace content
