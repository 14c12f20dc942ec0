#include "engine/backend/render/UiOverlay.h"

#include "engine/core/Log.h"
#include "engine/ui/Ui.h"

#include <cmath>
#include <imgui.h>

namespace engine::backend {

UiOverlay::UiOverlay() = default;

UiOverlay::~UiOverlay() {
    if (context_) ImGui::DestroyContext(context_);
}

bool UiOverlay::init(const std::string& fontDirectory, std::string& error, std::string& warning) {
    IMGUI_CHECKVERSION();
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.DisplaySize = {1280, 720};
    fonts_.load(fontDirectory, warning);
    if (!renderer_.init(error)) return false;
    if (!fonts_.build(*io.Fonts, Ui::pixelsPerUnit(), error)) return false;
    if (!error.empty()) {
        warning += (warning.empty() ? "" : "; ") + error;
        error.clear();
    }
    renderer_.uploadFonts(*io.Fonts);
    Log::debug("interface: font atlas " + std::to_string(renderer_.atlasSize().first) + "x" +
               std::to_string(renderer_.atlasSize().second));
    return true;
}

void UiOverlay::render(int width, int height, double deltaSeconds) {
    if (!context_ || width <= 0 || height <= 0) return;
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    const float ppu = Ui::pixelsPerUnit();
    // Text is rasterised for the screen scale. A resize re-rasterises it
    // (some 30 ms) once the size has held for a moment, not on every step
    // of a dragged window edge; until then the old glyphs are scaled.
    if (std::abs(ppu - fonts_.builtFor()) > 0.01f) {
        if (std::abs(ppu - pendingScale_) > 0.001f) {
            pendingScale_ = ppu;
            pendingSeconds_ = 0;
        } else if ((pendingSeconds_ += deltaSeconds) >= 0.25) {
            std::string error;
            if (fonts_.build(*io.Fonts, ppu, error)) {
                renderer_.uploadFonts(*io.Fonts);
            } else {
                Log::error("interface: " + error);
            }
        }
    }
    io.DisplaySize = {static_cast<float>(width), static_cast<float>(height)};
    io.DeltaTime = deltaSeconds > 0 ? static_cast<float>(deltaSeconds) : 1.0f / 60.0f;
    ImGui::NewFrame();
    painter_.paint(*ImGui::GetBackgroundDrawList(), Ui::shownElements(), ppu);
    ImGui::Render();
    renderer_.render(*ImGui::GetDrawData(), width, height);
}

} // namespace engine::backend
