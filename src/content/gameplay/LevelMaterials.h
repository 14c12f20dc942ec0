#pragma once
// Named materials of the gameplay scene, made once and shared through
// engine::Assets (the bay's colour outlives a scene load).

#include "engine/assets/Material.h"

#include <memory>
#include <string>
#include <vector>

namespace content::looks {

// Made on the first call by that name, with `texture` its generated surface
// (none when empty).
std::shared_ptr<engine::Material> get(const std::string& name, engine::Color colour, float shininess = 0.2f,
                                      bool unlit = false, const std::string& texture = "");
// A prop material by its level-file name ("cone", "barrierRed"...).
std::shared_ptr<engine::Material> prop(const std::string& name);

// The bay marking, shared by every level, and the two colours it takes.
std::shared_ptr<engine::Material> parking();
std::shared_ptr<engine::Material> parkingGreen();
std::shared_ptr<engine::Material> parkingDefault();
// The see-through look of a container while the car is inside it.
std::shared_ptr<engine::Material> seeThrough();
// The colours a hit hazard flashes through.
std::vector<std::shared_ptr<engine::Material>> flash();

} // namespace content::looks
