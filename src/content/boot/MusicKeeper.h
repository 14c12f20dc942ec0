#pragma once

namespace engine {
class Scene;
}

namespace content {

// The music keeper object ("Sound", with the looping "music" clip on its
// child "Music"). Placed in the boot scene and in the menu scene: the
// first to wake keeps the music for the whole run, later ones remove
// themselves.
void buildMusicKeeper(engine::Scene& scene);

} // namespace content
