#include "engine/backend/render/UpscalePass.h"

#include "engine/backend/render/SceneTarget.h"

namespace engine::backend {
namespace {

// One triangle over the whole framebuffer.
constexpr const char* kVertex = R"(#version 300 es
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uScene;
uniform vec2 uToUv;   // 1 / the framebuffer's pixels
uniform vec2 uTexel;  // 1 / the target's pixels
uniform int uSmooth;
out vec4 outColor;

float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
vec3 at(vec2 uv) { return texture(uScene, uv).rgb; }

void main() {
    vec2 uv = gl_FragCoord.xy * uToUv;
    vec3 centre = at(uv);
    if (uSmooth == 0) {
        outColor = vec4(centre, 1.0);
        return;
    }
    float nw = luma(at(uv + vec2(-uTexel.x, uTexel.y)));
    float ne = luma(at(uv + uTexel));
    float sw = luma(at(uv - uTexel));
    float se = luma(at(uv + vec2(uTexel.x, -uTexel.y)));
    float m = luma(centre);
    float lo = min(m, min(min(nw, ne), min(sw, se)));
    float hi = max(m, max(max(nw, ne), max(sw, se)));
    // Flat or faint: as it is.
    if (hi - lo < max(0.04, hi * 0.125)) {
        outColor = vec4(centre, 1.0);
        return;
    }
    // Across the edge is the steepest change; blend along it.
    vec2 dir = vec2((sw + se) - (nw + ne), (nw + sw) - (ne + se));
    float reduce = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
    float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * scale, vec2(-4.0), vec2(4.0)) * uTexel;
    vec3 near = 0.5 * (at(uv - dir * (1.0 / 6.0)) + at(uv + dir * (1.0 / 6.0)));
    vec3 far = near * 0.5 + 0.25 * (at(uv - dir * 0.5) + at(uv + dir * 0.5));
    float f = luma(far);
    outColor = vec4((f < lo || f > hi) ? near : far, 1.0);
}
)";

} // namespace

UpscalePass::~UpscalePass() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

ProgramSource UpscalePass::program() { return {"upscale", kVertex, kFragment}; }

bool UpscalePass::init(std::string& error, ProgramCache* programs) {
    if (!program_.build(program(), error, programs)) return false;
    scene_ = program_.uniform("uScene");
    toUv_ = program_.uniform("uToUv");
    texel_ = program_.uniform("uTexel");
    smooth_ = program_.uniform("uSmooth");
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
    const glm::vec2 texel{1.0f / static_cast<float>(textureWidth), 1.0f / static_cast<float>(textureHeight)};
    run(texture, texel, texel, width, height, box, smooth);
}

void UpscalePass::run(GLuint texture, glm::vec2 toUv, glm::vec2 texel, int width, int height, const PixelBox& box,
                      bool smooth) {
    if (box.empty() || !vao_) return;
    glViewport(0, 0, width, height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    program_.use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1i(scene_, 0);
    glUniform2f(toUv_, toUv.x, toUv.y);
    glUniform2f(texel_, texel.x, texel.y);
    glUniform1i(smooth_, smooth ? 1 : 0);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_SCISSOR_TEST);
}

} // namespace engine::backend
