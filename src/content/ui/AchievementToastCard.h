#pragma once
// The achievement toast of a scene (game::AchievementToast), at the top
// centre over everything, taking no touch.

namespace engine {
class Scene;
class SceneObject;
} // namespace engine

namespace content::ui {

void buildAchievementToast(engine::Scene& s, engine::SceneObject& canvas);

} // namespace content::ui
