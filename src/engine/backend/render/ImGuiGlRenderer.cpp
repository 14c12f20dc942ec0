/*
 * Turns ImGui's draw lists into scissored, alpha-blended GL draws. init() builds the program and
 * vertex layout, and uploadFonts() moves the atlas to the GPU and stores its texture name in the
 * atlas, from where it comes back with the draw commands; both must precede render(). For each
 * list, render() streams vertices and indices into one shared pair of buffers, then draws each
 * command inside the overlap of its own clip rectangle and the caller's. It sets the blend, cull,
 * depth and scissor state it needs itself.
 */
#include "engine/backend/render/ImGuiGlRenderer.h"

#include "engine/backend/render/PassStats.h"

#include <algorithm>
#include <utility>
#include <cstddef>
#include <cstdint>
#include <imgui.h>

namespace engine::backend {
namespace {

const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

// The one-channel atlas holds coverage in red. It scales alpha alone and leaves the colour
// unmultiplied, which is what the GL_SRC_ALPHA blend in render() expects.
const char* kFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor.rgb, vColor.a * texture(uTexture, vUv).r);
}
)";

} // namespace

ProgramSource ImGuiGlRenderer::program() { return {"interface", kVertex, kFragment}; }

ImGuiGlRenderer::~ImGuiGlRenderer() {
    if (fontTexture_) glDeleteTextures(1, &fontTexture_);
}

bool ImGuiGlRenderer::init(std::string& error) {
    if (!program_.build(program(), error, programs_)) return false;
    projection_ = program_.uniform("uProjection");
    texture_ = program_.uniform("uTexture");
    // Locations match the vertex shader. The colour is four bytes, normalised so that 255 reaches
    // the shader as 1.0.
    vertices_.make(static_cast<GLsizei>(sizeof(ImDrawVert)), {{0, 2, GL_FLOAT, GL_FALSE, offsetof(ImDrawVert, pos)},
                                                               {1, 2, GL_FLOAT, GL_FALSE, offsetof(ImDrawVert, uv)},
                                                               {2, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(ImDrawVert, col)}});
    // Unbound so that later buffer and attribute calls elsewhere cannot alter this vertex array.
    glBindVertexArray(0);
    return true;
}

void ImGuiGlRenderer::uploadFonts(ImFontAtlas& atlas) {
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    atlas.GetTexDataAsAlpha8(&pixels, &width, &height);
    atlasSize_ = {width, height};
    // The name is kept across uploads, so a rebuilt atlas replaces the pixels of the same texture.
    if (!fontTexture_) glGenTextures(1, &fontTexture_);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Rows are tightly packed single bytes. At the default alignment of 4, a width of 510 would be
    // read with 512 bytes a row and the glyphs would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    atlas.SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(fontTexture_)));
    atlas.ClearTexData(); // the GPU has the only copy it needs
}

void ImGuiGlRenderer::render(const ImDrawData& data, int framebufferWidth, int framebufferHeight) {
    render(data, framebufferWidth, framebufferHeight, {0, 0, framebufferWidth, framebufferHeight});
}

void ImGuiGlRenderer::render(const ImDrawData& data, int framebufferWidth, int framebufferHeight, const PixelBox& clip,
                             bool upsideDown) {
    // Returns before begin(), so the statistics never see a pass without its end().
    if (framebufferWidth <= 0 || framebufferHeight <= 0 || data.CmdListsCount == 0 || clip.empty()) return;
    if (stats_) stats_->begin(Pass::Interface);
    glViewport(0, 0, framebufferWidth, framebufferHeight);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Alpha has its own factors so that coverage adds up: 0.5 drawn over 0.5 gives 0.5 + 0.5 * 0.5
    // = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Drawing upside down reverses the winding of the triangles, so culling would drop them in one
    // of the two orientations.
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);

    const float l = data.DisplayPos.x, r = data.DisplayPos.x + data.DisplaySize.x;
    float t = data.DisplayPos.y, b = data.DisplayPos.y + data.DisplaySize.y;
    // Swapping the edges flips the projection alone: y = 0 of a 720-high display maps to +1
    // normally and to -1 when swapped.
    if (upsideDown) std::swap(t, b);
    const float projection[16] = {2.0f / (r - l), 0, 0, 0, 0, 2.0f / (t - b), 0, 0, 0, 0, -1, 0,
                                  (r + l) / (l - r), (t + b) / (b - t), 0, 1};
    program_.use();
    glUniformMatrix4fv(projection_, 1, GL_FALSE, projection);
    glUniform1i(texture_, 0);
    glActiveTexture(GL_TEXTURE0);
    vertices_.bind();
    // The array buffer binding is not part of the vertex array's state, so glBufferData below
    // needs it bound explicitly.
    glBindBuffer(GL_ARRAY_BUFFER, vertices_.vertexBuffer());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, vertices_.indexBuffer());
    const ImVec2 scale = data.FramebufferScale;
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList* list = data.CmdLists[n];
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->VtxBuffer.Size) * static_cast<GLsizeiptr>(sizeof(ImDrawVert)),
                     list->VtxBuffer.Data, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->IdxBuffer.Size) * static_cast<GLsizeiptr>(sizeof(ImDrawIdx)),
                     list->IdxBuffer.Data, GL_STREAM_DRAW);
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback) continue; // none are added
            // Taken from DisplayPos, not from t, which holds the bottom edge when upside down.
            const float top = data.DisplayPos.y;
            const float x0 = (cmd.ClipRect.x - l) * scale.x, y0 = (cmd.ClipRect.y - top) * scale.y;
            const float x1 = (cmd.ClipRect.z - l) * scale.x, y1 = (cmd.ClipRect.w - top) * scale.y;
            if (x1 <= x0 || y1 <= y0) continue;
            // ImGui counts y downwards and GL upwards: at height 720, rows 100 to 150 from the top
            // become 570 to 620.
            const PixelBox box = PixelBox{static_cast<int>(x0), static_cast<int>(static_cast<float>(framebufferHeight) - y1),
                                          static_cast<int>(x1), static_cast<int>(static_cast<float>(framebufferHeight) - y0)}
                                     .clipped(framebufferWidth, framebufferHeight);
            const PixelBox inside{std::max(box.x0, clip.x0), std::max(box.y0, clip.y0), std::min(box.x1, clip.x1),
                                  std::min(box.y1, clip.y1)};
            if (inside.empty()) continue;
            // clip and box are in upright window pixels; only the scissor is mirrored. The rows
            // 570 to 620 above start at 720 - 620 = 100 in an upside-down target.
            const int sy = upsideDown ? framebufferHeight - inside.y1 : inside.y0;
            glScissor(inside.x0, sy, inside.x1 - inside.x0, inside.y1 - inside.y0);
            glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<std::uintptr_t>(cmd.GetTexID())));
            // IdxOffset counts indices while GL wants bytes: with 2-byte indices, 300 becomes 600.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount),
                           sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(cmd.IdxOffset * sizeof(ImDrawIdx)));
            if (stats_) stats_->draw(cmd.ElemCount / 3);
        }
    }
    // A scissor left on would also cut later clears and framebuffer blits.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    if (stats_) stats_->end();
}

} // namespace engine::backend
