#pragma once
// Level files turned into templates the gameplay controller copies into the
// scene at the level's placement.

#include "content/levels/LevelData.h"
#include "engine/scene/Scene.h"

#include <string>

namespace content {

// The props, the bay marking (shared "parking" material) and its goal.
engine::Prefab levelPrefab(const LevelData& level);
// The same for a level of LevelLibrary::shipped(), which lives as long as
// the program: the prefab refers to it rather than holding a copy (the
// hundred shipped levels would be 1.3 MB twice over).
engine::Prefab shippedLevelPrefab(const LevelData& level);
// Stands in for a level whose file is missing or broken: building it fails
// with the reason, so the level start-up stops there.
engine::Prefab unavailableLevelPrefab(int number, std::string why);

// Builds one prop under `parent` (used by levelPrefab; tests build single props).
engine::SceneObject& buildProp(engine::Scene& scene, engine::SceneObject& parent, const PropData& prop, int index);
engine::SceneObject& buildBay(engine::Scene& scene, engine::SceneObject& parent, const BayData& bay);

} // namespace content
