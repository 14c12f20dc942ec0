#pragma once
// A coloured panel or picture. `symbol` names a drawn picture (a hand, a
// lock, a star, an arrow) in place of a bitmap; empty draws a plain panel.

#include "engine/core/Color.h"
#include "engine/core/Component.h"

#include <string>

namespace engine {

class Image : public Component {
public:
    Color color;
    float cornerRadius = 0;
    std::string symbol;
    Color outline{0, 0, 0, 0};
    bool raycastTarget = false; // blocks touches to what lies under it
};

} // namespace engine
