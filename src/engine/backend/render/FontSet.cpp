#include "engine/backend/render/FontSet.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <imgui.h>

namespace engine::backend {
namespace {

// Latin-1: every string of the interface is plain ASCII, and names from
// outside (a file or folder in a notice) may carry accented letters. No
// symbol above it: ImGui's glyph lookup of each of the ten fonts is as
// long as the highest codepoint loaded, six bytes a codepoint (a single
// check mark at U+2713 would cost 60 KB a font). Pictograms are pictures.
const ImWchar kRanges[] = {0x0020, 0x00FF, 0};
// The two display sizes (text of 41 units and up: the titles, the sign, the
// reward) draw only the interface's own strings, which are ASCII; they are
// three quarters of the atlas, and Latin-1's upper half would double them.
// Notices, where outside names show, are small text.
const ImWchar kDisplayRanges[] = {0x0020, 0x007E, 0};
constexpr float kDisplayUnits = 54;

bool readFile(const std::string& path, std::vector<unsigned char>& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "font file " + path + ": cannot be opened (" + std::strerror(errno) + ")";
        return false;
    }
    // Read at its own size: growing the vector as it reads would hold up to
    // twice the file for a moment.
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    out.clear();
    if (size > 0) {
        out.resize(static_cast<std::size_t>(size));
        if (!in.read(reinterpret_cast<char*>(out.data()), size)) out.resize(static_cast<std::size_t>(in.gcount()));
    }
    // A TrueType file starts with version 1.0 or 'true'; anything else is not one.
    static const unsigned char ttf[] = {0, 1, 0, 0};
    if (out.size() < 12 || (std::memcmp(out.data(), ttf, 4) != 0 && std::memcmp(out.data(), "true", 4) != 0)) {
        error = "font file " + path + ": not a TrueType font (" + std::to_string(out.size()) + " bytes)";
        out.clear();
        return false;
    }
    // The rasteriser trusts the table directory; a cut-off or damaged file
    // would make it read past the end, so check every table lies inside.
    auto u16 = [&](std::size_t at) { return static_cast<std::uint32_t>(out[at] << 8 | out[at + 1]); };
    auto u32 = [&](std::size_t at) { return u16(at) << 16 | u16(at + 2); };
    const std::size_t tables = u16(4);
    std::size_t found = 0;
    bool inside = 12 + 16 * tables <= out.size();
    for (std::size_t i = 0; inside && i < tables; ++i) {
        const std::size_t entry = 12 + 16 * i;
        const std::uint64_t end = static_cast<std::uint64_t>(u32(entry + 8)) + u32(entry + 12);
        inside = end <= out.size();
        for (const char* needed : {"cmap", "head", "hhea", "hmtx", "loca", "glyf", "maxp"})
            if (std::memcmp(out.data() + entry, needed, 4) == 0) ++found;
    }
    if (!inside || found < 7) {
        error = "font file " + path + ": a damaged TrueType font (" + (inside ? "tables missing" : "tables past the end") + ")";
        out.clear();
        return false;
    }
    return true;
}

} // namespace

const std::vector<float>& FontSet::sizes() {
    static const std::vector<float> s{16, 24, 36, 54, 84};
    return s;
}

bool FontSet::load(const std::string& directory, std::string& error) {
    const std::string dir = directory.empty() || directory.back() == '/' ? directory : directory + "/";
    regular_.path = dir + "DejaVuSans.ttf";
    bold_.path = dir + "DejaVuSans-Bold.ttf";
    std::string e1, e2;
    std::vector<unsigned char> bytes;
    regular_.usable = readFile(regular_.path, bytes, e1);
    bold_.usable = readFile(bold_.path, bytes, e2);
    error = e1.empty() ? e2 : (e2.empty() ? e1 : e1 + "; " + e2);
    return regular_.usable && bold_.usable;
}

bool FontSet::build(ImFontAtlas& atlas, float pixelsPerUnit, std::string& error) {
    atlas.Clear();
    regularFonts_.clear();
    boldFonts_.clear();
    pixelSizes_.clear();
    builtFor_ = pixelsPerUnit;
    // The files are read again for each build and let go once the glyphs
    // are rasterised: the atlas is all the interface draws from.
    std::vector<unsigned char> regularBytes, boldBytes;
    std::string unreadable;
    auto bytesOf = [&unreadable](Face& face, std::vector<unsigned char>& bytes) {
        if (!face.usable) return;
        std::string why;
        if (!readFile(face.path, bytes, why)) {
            face.usable = false;
            unreadable += (unreadable.empty() ? "" : "; ") + why;
        }
    };
    bytesOf(regular_, regularBytes);
    bytesOf(bold_, boldBytes);
    // The atlas as tall as its glyphs need, not the next power of two: a
    // quarter of its memory on a 1280x720 screen.
    atlas.Flags |= ImFontAtlasFlags_NoMouseCursors | ImFontAtlasFlags_NoPowerOfTwoHeight;
    for (float units : sizes()) {
        const float px = std::max(8.0f, std::round(units * pixelsPerUnit));
        pixelSizes_.push_back(px);
        auto add = [&](std::vector<unsigned char>& bytes) -> ImFont* {
            if (bytes.empty()) return nullptr;
            ImFontConfig config;
            config.FontDataOwnedByAtlas = false; // the bytes live until the atlas is built
            // Two samples across sharpen small text placed between pixels;
            // from 32 px up a glyph's edges are soft over more pixels than
            // that half pixel, and the big sizes are most of the atlas.
            config.OversampleH = px < 32.0f ? 2 : 1;
            config.OversampleV = 1;
            config.PixelSnapH = false;
            return atlas.AddFontFromMemoryTTF(bytes.data(), static_cast<int>(bytes.size()), px, &config,
                                              units >= kDisplayUnits ? kDisplayRanges : kRanges);
        };
        ImFont* r = add(regularBytes);
        ImFont* b = add(boldBytes);
        if (!r && !b) {
            ImFontConfig config;
            config.SizePixels = px;
            r = atlas.AddFontDefault(&config);
        }
        regularFonts_.push_back(r ? r : b);
        boldFonts_.push_back(b ? b : r);
    }
    if (atlas.Build()) {
        // ImGui keeps a copy of the font file per size (ten of 0.7 MB);
        // the glyphs are rasterised, and a rebuild adds them again.
        atlas.ClearInputData();
        if (!unreadable.empty()) error = unreadable + "; the built-in font stands in";
        return true;
    }
    if (regularBytes.empty() && boldBytes.empty()) {
        error = "font atlas: even the built-in font could not be rasterised";
        return false;
    }
    // A damaged font file: say which, and go on with the built-in font.
    error = "font files " + regular_.path + ", " + bold_.path + ": not readable as TrueType";
    regular_.usable = false;
    bold_.usable = false;
    std::string again;
    if (!build(atlas, pixelsPerUnit, again)) {
        error += "; " + again;
        return false;
    }
    return true;
}

ImFont* FontSet::pick(bool bold, float pixelSize) const {
    const auto& fonts = bold ? boldFonts_ : regularFonts_;
    if (fonts.empty()) return nullptr;
    // The smallest size not much below the wanted one: downscaling stays sharp.
    for (std::size_t i = 0; i < pixelSizes_.size(); ++i)
        if (pixelSizes_[i] >= pixelSize * 0.9f) return fonts[i];
    return fonts.back();
}

} // namespace engine::backend
