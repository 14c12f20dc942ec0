/*
 * Keeps one shared Material per name, so callers asking for the same name change the same object.
 * The registry is built on first use and holds its own reference to each entry.
 */
#include "engine/assets/Assets.h"

#include <map>

namespace engine {
namespace {
std::map<std::string, std::shared_ptr<Material>, std::less<>>& registry() {
    static std::map<std::string, std::shared_ptr<Material>, std::less<>> r;
    return r;
}
} // namespace

std::shared_ptr<Material> Assets::material(std::string_view name) {
    auto& r = registry();
    auto it = r.find(name);
    if (it != r.end()) return it->second;
    auto m = std::make_shared<Material>();
    m->name = std::string(name);
    r.emplace(std::string(name), m);
    return m;
}

std::shared_ptr<Material> Assets::material(std::string_view name, const Color& initial) {
    // Checked before the lookup below, which would itself create the entry and make it look old.
    const bool fresh = !hasMaterial(name);
    auto m = material(name);
    if (fresh) m->color = initial;
    return m;
}

bool Assets::hasMaterial(std::string_view name) { return registry().find(name) != registry().end(); }

std::vector<std::shared_ptr<Material>> Assets::materials() {
    std::vector<std::shared_ptr<Material>> out;
    for (auto& [k, v] : registry()) out.push_back(v);
    return out;
}

// Drops only the registry's references; a holder keeps its material, but the next request for that
// name makes a new one.
void Assets::clear() { registry().clear(); }

} // namespace engine
