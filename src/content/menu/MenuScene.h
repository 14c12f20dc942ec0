#pragma once

namespace engine {
class Scene;
}

namespace content {

// Builds scene 1, the menu: the promotion rotator, the music keeper (which
// removes itself when one came from the boot scene), the 3D showroom with
// one model per car of the catalog, every screen of the front end and the
// MainManager controller with all its fields set.
void buildMenuScene(engine::Scene& scene);

} // namespace content
