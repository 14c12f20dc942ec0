#pragma once

namespace engine {
class Scene;
}

namespace content {

// Builds scene 0, the boot splash: the music keeper, the ad manager object
// (switched off until the splash switches it on), and the splash itself
// with its controller, which loads the menu (scene 1) behind it.
void buildBootScene(engine::Scene& scene);

} // namespace content
