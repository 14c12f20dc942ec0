#pragma once
// Level files turned into templates the gameplay controller copies into the
// scene at the level's placement.

#include "content/levels/LevelData.h"
#include "engine/core/Scene.h"

#include <string>

namespace content {

// The props, the bay marking (shared "parking" material) and its goal.
engine::Prefab levelPrefab(const LevelData& level);
// The same for level n of LevelLibrary::shipped(), read from its file when
// the level is built rather than held by the prefab (the hundred shipped
// levels would be 1.4 MB). A file gone or spoilt since the start-up check
// fails the build with its fault, as an unavailable level does.
engine::Prefab shippedLevelPrefab(int number);
// Stands in for a level whose file is missing or broken: building it fails
// with the reason, so the level start-up stops there.
engine::Prefab unavailableLevelPrefab(int number, std::string why);

// Builds one prop under `parent` (used by levelPrefab; tests build single props).
engine::SceneObject& buildProp(engine::Scene& scene, engine::SceneObject& parent, const PropData& prop, int index);
// par: the level's par in seconds for the goal to hand on (0: none).
engine::SceneObject& buildBay(engine::Scene& scene, engine::SceneObject& parent, const BayData& bay, double par = 0);

} // namespace content
