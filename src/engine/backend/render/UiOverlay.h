#pragma once
// The interface layer drawn over the 3D view: an ImGui context used only
// for its draw lists and font atlas, the painter of the engine's elements
// and the GL renderer of the result.

#include "engine/backend/render/FontSet.h"
#include "engine/backend/render/ImGuiGlRenderer.h"
#include "engine/backend/render/UiPainter.h"

#include <string>

struct ImGuiContext;

namespace engine::backend {

class UiOverlay {
public:
    UiOverlay();
    ~UiOverlay();
    UiOverlay(const UiOverlay&) = delete;
    UiOverlay& operator=(const UiOverlay&) = delete;

    // Needs a current GL context. A missing font is reported through
    // `warning` and the built-in font stands in; false only when drawing
    // cannot work at all.
    bool init(const std::string& fontDirectory, std::string& error, std::string& warning);
    void render(int width, int height, double deltaSeconds);

private:
    ImGuiContext* context_ = nullptr;
    FontSet fonts_;
    ImGuiGlRenderer renderer_;
    UiPainter painter_{fonts_};
    float pendingScale_ = 0;
    double pendingSeconds_ = 0;
};

} // namespace engine::backend
