/*
 * Walks the tree below a root and lists the drawn pieces that stand up yet have no collider to
 * stop the car. walk carries down what colliders it has met so far, so one box on a parent covers
 * the pieces below it.
 */
#include "content/gameplay/SolidScenery.h"

#include "content/gameplay/WorldBounds.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"

namespace content {
namespace {

struct Cover {
    bool solid = false;
    bool zone = false;
};

// Past the walls (and the sea wall), where the car cannot go: the horizon.
bool outOfReach(const engine::SceneObject& o) {
    const glm::vec3 p = o.transform().position();
    // Pieces up to 10 m beyond the limits are still checked.
    constexpr float margin = 10.0f;
    return p.x < gameplay::WorldBounds::minX - margin || p.x > gameplay::WorldBounds::maxX + margin || p.z < gameplay::WorldBounds::minZ - margin ||
           p.z > gameplay::WorldBounds::quayEdgeZ + margin;
}

void walk(const engine::SceneObject& o, const std::string& path, Cover above, std::vector<std::string>& out) {
    for (const engine::Collider* c : o.getAll<engine::Collider>()) {
        // A disabled collider covers nothing.
        if (!c->enabled()) continue;
        if (c->isTrigger()) above.zone = true;
        else above.solid = true;
    }
    // The piece's own colliders are already counted here. `above` is a copy, so they reach its
    // children but not its siblings.
    if (const auto* r = o.get<engine::MeshRenderer>(); r && !above.solid && !above.zone) {
        // Height is mesh size times the piece's own scale: 0.5 at scale 0.2 is 0.1 m, which is
        // flat.
        const bool flat = r->mesh == engine::MeshKind::Plane || r->size.y * o.transform().localScale.y <= flatHeight;
        if (!flat && !outOfReach(o)) out.push_back(path);
    }
    for (const engine::SceneObject* child : o.children()) walk(*child, path + "/" + child->name(), above, out);
}

} // namespace

std::vector<std::string> collisionlessScenery(const engine::SceneObject& root) {
    std::vector<std::string> out;
    walk(root, root.name(), {}, out);
    return out;
}

} // namespace content
