#pragma once
// The interface layer drawn over the 3D view: an ImGui context used only
// for its draw lists and font atlas, the painter of the engine's elements
// and the GL renderer of the result.

#include "engine/backend/render/Damage.h"
#include "engine/backend/render/DamageTracker.h"
#include "engine/backend/render/FontSet.h"
#include "engine/backend/render/ImGuiGlRenderer.h"
#include "engine/backend/render/UiPainter.h"

#include <string>
#include <vector>

struct ImGuiContext;
struct ImDrawList;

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
    // A whole frame: prepare() then draw() of every pixel.
    void render(int width, int height, double deltaSeconds);

    // Lays the interface out into draw lists and says which pixels differ
    // from the last prepared frame.
    Damage prepare(int width, int height, double deltaSeconds);
    // Draws the prepared interface, only inside `region` (GL window
    // pixels), upside down for a FrameTarget.
    void draw(const PixelBox& region, bool upsideDown = false);
    void forgetFrame() { damage_.reset(); }
    // A short note over everything at the bottom of the screen for
    // `seconds` of real time, fading at its end (a saved screenshot's
    // name). A new one replaces the old.
    void showToast(const std::string& text, double seconds = 3.0);
    void hideToast() { toastLeft_ = 0; }
    bool toastShown() const { return toastLeft_ > 0; }
    const std::string& toastText() const { return toast_; }
    void setStats(PassStats* stats) { renderer_.setStats(stats); }
    // Where the interface's linked program is kept between runs (before init()).
    void setProgramCache(ProgramCache* programs) { renderer_.setProgramCache(programs); }

private:
    ImGuiContext* context_ = nullptr;
    FontSet fonts_;
    ImGuiGlRenderer renderer_;
    UiPainter painter_{fonts_};
    float pendingScale_ = 0;
    double pendingSeconds_ = 0;
    int width_ = 0, height_ = 0;
    bool fontsChanged_ = false;
    DamageTracker damage_;
    std::vector<DamageMark> marks_;
    std::vector<UiElement> one_;
    std::string toast_;
    double toastLeft_ = 0;
    void paintToast(ImDrawList& list, float ppu);
};

} // namespace engine::backend
