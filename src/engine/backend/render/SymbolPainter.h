#pragma once
// Drawn pictures for Image::symbol, made of ImGui paths so they stay sharp
// at any size: "hand", "lock", "star", "star-empty", "arrow-left",
// "arrow-right", "arrow-up", "arrow-down", "pause", "gear", "camera",
// "check", "coin", "music", "sfx", "wheel", "pedal", "close", "play".
// Any of them with "-off" appended is struck through.

#include "engine/core/Color.h"

#include <string_view>

struct ImDrawList;

namespace engine::backend {

class SymbolPainter {
public:
    static bool known(std::string_view symbol);
    // Draws the symbol into the largest square centred in the rectangle
    // (pixels). An outline with alpha above 0 rings it. False when unknown.
    static bool paint(ImDrawList& list, std::string_view symbol, float x, float y, float w, float h, Color color,
                      Color outline);
};

} // namespace engine::backend
