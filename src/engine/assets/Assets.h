#pragma once
// Assets that outlive scenes: materials by name. A material asked for the
// first time is made white; a scene builder then sets its colour.

#include "engine/assets/Material.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Assets {
public:
    static std::shared_ptr<Material> material(std::string_view name);
    // Makes the material if needed and sets its colour only when it is new,
    // so a colour changed during play (the parked bay) survives a reload.
    static std::shared_ptr<Material> material(std::string_view name, const Color& initial);
    static bool hasMaterial(std::string_view name);
    static std::vector<std::shared_ptr<Material>> materials();
    static void clear(); // tests
};

} // namespace engine
