#pragma once

namespace engine {
class Scene;
}

namespace content {

// Builds scene 2, the gameplay scene: the controller object (gear selector,
// GameManager, analytics), the four mode sceneries, one hidden drivable car
// per catalog entry, the cameras, the HUD and the in-game panels, and the
// level templates read from assets/levels/.
void buildGameplayScene(engine::Scene& scene);

} // namespace content
