/*
 * Plain data for a label: its string and how it is to look, with no checks on the values.
 */
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"

#include <string>

namespace engine {

enum class TextAlign { Left, Centre, Right };

class Text : public Component {
public:
    std::string text;
    float fontSize = 28;
    Color color{1, 1, 1, 1};
    TextAlign align = TextAlign::Centre;
    bool bold = false;
};

} // namespace engine
