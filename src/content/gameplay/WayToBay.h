#pragma once
// The arrow at the screen's edge that points the way to an unseen bay, and
// the pulse of the bay's marking while it is in view (game::BayPointer).

namespace engine {
class Scene;
class SceneObject;
} // namespace engine

namespace game {
class GameManager;
}

namespace content::gameplay {

void buildWayToBay(engine::Scene& s, engine::SceneObject& hudRoot, game::GameManager& gm);

} // namespace content::gameplay
