#pragma once
// Draws Dear ImGui's draw lists with OpenGL ES 3 directly: a small shader,
// streamed vertices and the font atlas as a one-channel texture. ImGui is
// only a drawing library here; it never sees input.

#include "engine/backend/render/Damage.h"
#include "engine/backend/render/GlProgram.h"
#include "engine/backend/render/VertexArray.h"

#include <GLES3/gl3.h>
#include <string>
#include <utility>

struct ImDrawData;
struct ImFontAtlas;

namespace engine::backend {

class PassStats;
class ProgramCache;

class ImGuiGlRenderer {
public:
    ~ImGuiGlRenderer();
    bool init(std::string& error);
    // The program it draws with.
    static ProgramSource program();
    // Uploads the atlas pixels and tells the atlas its texture.
    void uploadFonts(ImFontAtlas& atlas);
    void render(const ImDrawData& data, int framebufferWidth, int framebufferHeight);
    // Draws only inside `clip` (GL window pixels), upside down if asked.
    void render(const ImDrawData& data, int framebufferWidth, int framebufferHeight, const PixelBox& clip,
                bool upsideDown = false);
    void setStats(PassStats* stats) { stats_ = stats; }
    // Where the linked program is kept between runs (before init()).
    void setProgramCache(ProgramCache* programs) { programs_ = programs; }
    // Pixels of the font atlas last uploaded.
    std::pair<int, int> atlasSize() const { return atlasSize_; }

private:
    GlProgram program_;
    ProgramCache* programs_ = nullptr;
    VertexArray vertices_;
    GLuint fontTexture_ = 0;
    GLint projection_ = -1, texture_ = -1;
    std::pair<int, int> atlasSize_{0, 0};
    PassStats* stats_ = nullptr;
};

} // namespace engine::backend
