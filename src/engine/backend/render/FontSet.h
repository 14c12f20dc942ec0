#pragma once
// DejaVu Sans, regular and bold, rasterised at a few sizes for the current
// screen scale so text stays sharp at any window size. A font file that is
// missing or unreadable is reported by name and ImGui's built-in font
// stands in, so the interface still shows.

#include <string>
#include <vector>

struct ImFont;
struct ImFontAtlas;

namespace engine::backend {

class FontSet {
public:
    // Reads the two font files from `directory`. False with `error` naming
    // the file and the fault; the set then builds the built-in font.
    bool load(const std::string& directory, std::string& error);
    // Rebuilds the atlas for a screen of `pixelsPerUnit` pixels per
    // reference unit. A font that fails to rasterise is dropped for the
    // built-in one (true, with `error` saying so); false when nothing could
    // be rasterised.
    bool build(ImFontAtlas& atlas, float pixelsPerUnit, std::string& error);
    // The loaded size best suited to draw at `pixelSize`.
    ImFont* pick(bool bold, float pixelSize) const;
    float builtFor() const { return builtFor_; }

    // Sizes in reference units.
    static const std::vector<float>& sizes();

private:
    struct Face {
        std::string path;
        bool usable = false; // read and checked by load()
    };
    Face regular_, bold_;
    std::vector<ImFont*> regularFonts_, boldFonts_;
    std::vector<float> pixelSizes_;
    float builtFor_ = 0;
};

} // namespace engine::backend
