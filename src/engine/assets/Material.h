#pragma once
// A surface look shared by every renderer that uses it: change the colour
// once and every object drawn with it changes.

#include "engine/core/Color.h"

#include <string>

namespace engine {

struct Material {
    std::string name;
    Color color;
    float shininess = 0.2f; // 0 matte .. 1 glossy
    bool unlit = false;     // markings and glowing lights ignore the sun
    float reflect = 0.0f; // 0 none .. 1 mirror of the sky (glass, clear-coat)
};

} // namespace engine
