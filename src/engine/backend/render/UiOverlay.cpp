/*
 * Turns the shown interface elements into ImGui draw lists once per frame and hands them to the GL
 * renderer. init() has to succeed first, since it creates the context, shaders and font atlas the
 * rest relies on. prepare() stores the size, lays everything out and returns the damage; draw()
 * then reads that size and ImGui's finished draw data, so it shows whatever the last prepare()
 * left. The toast is painted into the same draw list after the elements, which puts it on top.
 */
#include "engine/backend/render/UiOverlay.h"

#include "engine/core/Log.h"
#include "engine/ui/Ui.h"

#include <algorithm>
#include <cmath>
#include <imgui.h>

namespace engine::backend {

UiOverlay::UiOverlay() = default;

UiOverlay::~UiOverlay() {
    // ImGui takes a null here to mean the current context, so without the check an overlay that
    // was never initialised could destroy another one's.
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
    // Text left in `error` after both steps succeeded is only a warning. It joins what is there,
    // as "a; b", and `error` is emptied so that it accompanies a false return only.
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
    prepare(width, height, deltaSeconds);
    draw({0, 0, width, height});
}

Damage UiOverlay::prepare(int width, int height, double deltaSeconds) {
    width_ = width;
    height_ = height;
    // The size is stored before this test, so draw() also does nothing for a window of zero size.
    if (!context_ || width <= 0 || height <= 0) return {};
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    const float ppu = Ui::pixelsPerUnit();
    bool rebuilt = false;
    // Text is rasterised for the screen scale. A resize re-rasterises it
    // (some 30 ms) once the size has held for a moment, not on every step
    // of a dragged window edge; until then the old glyphs are scaled.
    if (std::abs(ppu - fonts_.builtFor()) > 0.01f) {
        // Each new scale restarts the wait. With frames of 0.1 s, a scale that changes once and
        // then holds is rebuilt on the third frame after the change.
        if (std::abs(ppu - pendingScale_) > 0.001f) {
            pendingScale_ = ppu;
            pendingSeconds_ = 0;
        } else if ((pendingSeconds_ += deltaSeconds) >= 0.25) {
            std::string error;
            if (fonts_.build(*io.Fonts, ppu, error)) {
                renderer_.uploadFonts(*io.Fonts);
                rebuilt = true;
                if (!error.empty()) Log::error("interface: " + error);
            } else {
                Log::error("interface: " + error);
            }
        }
    }
    io.DisplaySize = {static_cast<float>(width), static_cast<float>(height)};
    // ImGui needs a time step above zero, so a zero or negative delta counts as 1/60 s. The toast
    // runs down by this value too.
    io.DeltaTime = deltaSeconds > 0 ? static_cast<float>(deltaSeconds) : 1.0f / 60.0f;
    ImGui::NewFrame();
    // One element at a time, to know which vertices are whose: an element
    // whose vertices changed damages the box they covered and now cover.
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    marks_.clear();
    one_.resize(1);
    for (const UiElement& e : Ui::shownElements()) {
        // Painting appends to the list, so the vertices from here to the new end belong to this
        // element alone.
        const int first = list.VtxBuffer.Size;
        one_[0] = e;
        painter_.paint(list, one_, ppu);
        DamageMark mark;
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        for (int v = first; v < list.VtxBuffer.Size; ++v) {
            const ImDrawVert& vert = list.VtxBuffer[v];
            x0 = std::min(x0, vert.pos.x);
            y0 = std::min(y0, vert.pos.y);
            x1 = std::max(x1, vert.pos.x);
            y1 = std::max(y1, vert.pos.y);
        }
        if (list.VtxBuffer.Size > first) {
            mark.hash = hashBytes(list.VtxBuffer.Data + first,
                                  static_cast<std::size_t>(list.VtxBuffer.Size - first) * sizeof(ImDrawVert));
            // To GL pixels, bottom up, with a pixel for the antialiased rims.
            mark.box = PixelBox{static_cast<int>(std::floor(x0)), height - static_cast<int>(std::ceil(y1)),
                                static_cast<int>(std::ceil(x1)), height - static_cast<int>(std::floor(y0))}
                           .grown(1)
                           .clipped(width, height);
        }
        marks_.push_back(mark);
    }
    if (toastLeft_ > 0) {
        toastLeft_ -= io.DeltaTime;
        const int first = list.VtxBuffer.Size;
        // In the frame where the time runs out nothing is painted, and the mark pushed below stays
        // empty.
        if (toastLeft_ > 0) paintToast(list, ppu);
        DamageMark mark;
        if (list.VtxBuffer.Size > first) {
            mark.hash = hashBytes(list.VtxBuffer.Data + first,
                                  static_cast<std::size_t>(list.VtxBuffer.Size - first) * sizeof(ImDrawVert));
            mark.box = PixelBox{0, 0, width, height}; // small and brief: the whole frame is simplest
        }
        marks_.push_back(mark);
    }
    ImGui::Render();
    // A rebuilt atlas is passed on separately because the marks hash vertices, not the glyph
    // pixels they point to.
    return damage_.update(marks_, rebuilt);
}

void UiOverlay::showToast(const std::string& text, double seconds) {
    toast_ = text;
    toastLeft_ = seconds;
}

void UiOverlay::paintToast(ImDrawList& list, float ppu) {
    // 0.4 s to fade out at the end.
    const float alpha = static_cast<float>(std::min(1.0, toastLeft_ / 0.4));
    const float textPixels = 30.0f * ppu;
    ImFont* font = fonts_.pick(false, textPixels);
    if (!font) return;
    const float pad = 14.0f * ppu, margin = 40.0f * ppu;
    // A long note (a folder's path) wraps within the screen.
    const float wrap = std::max(100.0f, static_cast<float>(width_) - 2 * (margin + pad));
    const ImVec2 size = font->CalcTextSizeA(textPixels, 1e9f, wrap, toast_.c_str());
    // Centres the panel, whose right edge mirrors this left one. At scale 1 and width 1280, text
    // 200 wide gives 526 to 754, the text plus 14 on either side.
    const float x0 = std::max(margin, (static_cast<float>(width_) - size.x) * 0.5f - pad);
    const float y1 = static_cast<float>(height_) - margin, y0 = y1 - size.y - 2 * pad;
    list.AddRectFilled({x0, y0}, {static_cast<float>(width_) - x0, y1}, IM_COL32(16, 36, 58, static_cast<int>(215 * alpha)),
                       12.0f * ppu);
    list.AddText(font, textPixels, {x0 + pad, y0 + pad}, IM_COL32(255, 255, 255, static_cast<int>(255 * alpha)),
                 toast_.c_str(), nullptr, wrap);
}

void UiOverlay::draw(const PixelBox& region, bool upsideDown) {
    if (!context_ || width_ <= 0 || height_ <= 0 || region.empty()) return;
    ImGui::SetCurrentContext(context_);
    renderer_.render(*ImGui::GetDrawData(), width_, height_, region, upsideDown);
}

} // namespace engine::backend
