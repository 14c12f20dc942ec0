/*
 * Looks materials up by name in engine::Assets and fills in their look on first use only. The prop
 * lookup turns a level-file name into its palette colour and surface, stored under a "level."
 * prefix, while the functions after it pass fixed names and colours. Since the materials are
 * shared, a change to one shows on everything that holds it.
 */
#include "content/gameplay/LevelMaterials.h"

#include "content/levels/LevelData.h"
#include "engine/assets/Assets.h"

#include <stdexcept>

namespace content::looks {

std::shared_ptr<engine::Material> get(const std::string& name, engine::Color colour, float shininess, bool unlit,
                                      const std::string& texture) {
    // Asked first, as the call below makes the material; on later calls a different shininess,
    // unlit or texture is ignored.
    const bool fresh = !engine::Assets::hasMaterial(name);
    auto m = engine::Assets::material(name, colour);
    if (fresh) {
        m->name = name;
        m->shininess = shininess;
        m->unlit = unlit;
        m->texture = texture;
    }
    return m;
}

namespace {

// The surface a prop's paint wears; plain paints (steel, the barriers' red
// and white) wear none.
std::string surfaceOf(const std::string& name) {
    if (name == "cone" || name == "concrete" || name == "kerb" || name == "hedge") return name;
    // A prefix test, so "containerRed" and "containerBlue" both give "container".
    if (name.rfind("container", 0) == 0) return "container";
    return "";
}

} // namespace

std::shared_ptr<engine::Material> prop(const std::string& name) {
    for (const auto& e : levelPalette())
        if (name == e.name) return get("level." + name, {e.r, e.g, e.b, 1}, name.rfind("container", 0) == 0 ? 0.35f : 0.15f, false,
                       surfaceOf(name));
    throw std::invalid_argument("no prop material named \"" + name + "\"");
}

std::shared_ptr<engine::Material> parkingDefault() { return get("parkingDefault", {1.0f, 0.86f, 0.25f, 1}, 0.1f, true); }
std::shared_ptr<engine::Material> parkingGreen() { return get("parkingGreen", {0.22f, 0.92f, 0.38f, 1}, 0.1f, true); }
// A material of its own that only starts with the default's colour, so recolouring the bay leaves
// parkingDefault as it was.
std::shared_ptr<engine::Material> parking() { return get("parking", parkingDefault()->color, 0.1f, true); }
std::shared_ptr<engine::Material> seeThrough() { return get("containerSeeThrough", {0.55f, 0.80f, 1.0f, 0.35f}, 0.6f); }

std::vector<std::shared_ptr<engine::Material>> flash() {
    return {get("hazardFlashRed", {1.0f, 0.12f, 0.10f, 1}, 0.2f, true), get("hazardFlashWhite", {1, 1, 1, 1}, 0.2f, true)};
}

} // namespace content::looks
