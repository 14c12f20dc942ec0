/*
 * Redraws a texture into the bound framebuffer with one oversized triangle, through either the
 * plain or the smoothing shader. Both draw() overloads only work out how framebuffer pixels map to
 * texture coordinates; run() does the GL work for them. init() has to succeed first, as run()
 * returns at once without a vertex array. Depth test, blending and culling are left off and the
 * viewport changed, so whatever draws next must set the state it needs.
 */
#include "engine/backend/render/UpscalePass.h"

#include "engine/backend/render/SceneTarget.h"

#include <vector>

namespace engine::backend {
namespace {

// One triangle over the whole framebuffer.
constexpr const char* kVertex = R"(#version 300 es
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Plain: one filtered read.
constexpr const char* kPlain = R"(#version 300 es
precision mediump float;
uniform sampler2D uScene;
uniform vec2 uToUv;   // 1 / the framebuffer's pixels
out vec4 outColor;
void main() { outColor = vec4(texture(uScene, gl_FragCoord.xy * uToUv).rgb, 1.0); }
)";

// Smoothed: a pixel on a contrasty edge is blended along the edge. The
// four corners are read unfiltered and only an edge reads more, as texture
// reads are what a software rasteriser pays for.
constexpr const char* kSmooth = R"(#version 300 es
precision mediump float;
uniform sampler2D uScene;
uniform vec2 uToUv;   // 1 / the framebuffer's pixels
uniform vec2 uTexel;  // 1 / the target's pixels
out vec4 outColor;

float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

void main() {
    vec2 uv = gl_FragCoord.xy * uToUv;
    vec3 centre = texture(uScene, uv).rgb;
    ivec2 p = ivec2(uv / uTexel);
    ivec2 top = textureSize(uScene, 0) - 1;
    float nw = luma(texelFetch(uScene, clamp(p + ivec2(-1, 1), ivec2(0), top), 0).rgb);
    float ne = luma(texelFetch(uScene, clamp(p + ivec2(1, 1), ivec2(0), top), 0).rgb);
    float sw = luma(texelFetch(uScene, clamp(p + ivec2(-1, -1), ivec2(0), top), 0).rgb);
    float se = luma(texelFetch(uScene, clamp(p + ivec2(1, -1), ivec2(0), top), 0).rgb);
    float m = luma(centre);
    float lo = min(m, min(min(nw, ne), min(sw, se)));
    float hi = max(m, max(max(nw, ne), max(sw, se)));
    if (hi - lo < max(0.05, hi * 0.125)) {
        // Flat or faint: as it is.
        outColor = vec4(centre, 1.0);
        return;
    }
    // Across the edge is the steepest change; blend along it.
    vec2 dir = vec2((sw + se) - (nw + ne), (nw + sw) - (ne + se));
    float reduce = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
    dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), vec2(-2.0), vec2(2.0)) * uTexel;
    vec3 along = 0.5 * (texture(uScene, uv - dir * 0.25).rgb + texture(uScene, uv + dir * 0.25).rgb);
    outColor = vec4(mix(centre, along, 0.75), 1.0);
}
)";

} // namespace

UpscalePass::~UpscalePass() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

// The order matters: init() builds programs_ by position, and run() takes index 0 for plain and 1
// for smooth.
std::vector<ProgramSource> UpscalePass::programs() {
    return {{"upscale", kVertex, kPlain}, {"upscale-smooth", kVertex, kSmooth}};
}

bool UpscalePass::init(std::string& error, ProgramCache* programs) {
    const std::vector<ProgramSource> sources = UpscalePass::programs();
    for (std::size_t i = 0; i < 2; ++i) {
        if (!programs_[i].program.build(sources[i], error, programs)) return false;
        programs_[i].scene = programs_[i].program.uniform("uScene");
        programs_[i].toUv = programs_[i].program.uniform("uToUv");
        // Only the smoothing shader declares uTexel, so run() sets it just for that one.
        programs_[i].texel = programs_[i].program.uniform("uTexel");
    }
    // The array holds no attributes: the shader makes the corners (-1,-1), (3,-1) and (-1,3) from
    // gl_VertexID. It is made last, so a failed build leaves vao_ at 0.
    glGenVertexArrays(1, &vao_);
    return true;
}

void UpscalePass::draw(const SceneTarget& scene, int width, int height, const PixelBox& box, bool smooth) {
    // Window pixels to the target by their place: the whole window over the whole target.
    run(scene.texture(), {1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height)},
        {1.0f / static_cast<float>(scene.width()), 1.0f / static_cast<float>(scene.height())}, width, height, box, smooth);
}

void UpscalePass::draw(GLuint texture, int textureWidth, int textureHeight, int width, int height, const PixelBox& box,
                       bool smooth) {
    // One factor serves both purposes here. With a texture 256 wide, pixel centre 300.5 gives
    // about 1.17, past the edge, where the texture's own wrap mode decides.
    const glm::vec2 texel{1.0f / static_cast<float>(textureWidth), 1.0f / static_cast<float>(textureHeight)};
    run(texture, texel, texel, width, height, box, smooth);
}

void UpscalePass::run(GLuint texture, glm::vec2 toUv, glm::vec2 texel, int width, int height, const PixelBox& box,
                      bool smooth) {
    if (box.empty() || !vao_) return;
    // The viewport spans the whole framebuffer and only the scissor narrows the drawing, so a
    // partial redraw computes the same pixels as a full one.
    glViewport(0, 0, width, height);
    glEnable(GL_SCISSOR_TEST);
    // GL wants a size, not a far corner: a box from (100,50) to (300,200) becomes 200 x 150.
    glScissor(box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    const Program& p = programs_[smooth ? 1 : 0];
    p.program.use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1i(p.scene, 0);
    glUniform2f(p.toUv, toUv.x, toUv.y);
    if (smooth) glUniform2f(p.texel, texel.x, texel.y);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    // The scissor also confines glClear, so leaving it on would limit a later clear to this box.
    glDisable(GL_SCISSOR_TEST);
}

} // namespace engine::backend
