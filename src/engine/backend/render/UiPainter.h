#pragma once
// Paints the shown interface elements into an ImGui draw list, back to
// front: images (panels or symbols), sliders and text. A pressed button and
// everything on it sinks slightly and darkens; a button or slider that
// cannot be used is greyed with everything on it. The gamepad's focus
// (UiFocus) is a ring around its button, drawn last.

#include "engine/ui/Ui.h"

#include <set>
#include <string>
#include <vector>

struct ImDrawList;

namespace engine::backend {

class FontSet;

class UiPainter {
public:
    explicit UiPainter(const FontSet& fonts) : fonts_(fonts) {}
    void paint(ImDrawList& list, const std::vector<UiElement>& elements, float pixelsPerUnit);

private:
    const FontSet& fonts_;
    std::set<std::string> reported_; // unknown symbols, reported once each
};

} // namespace engine::backend
