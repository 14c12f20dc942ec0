#pragma once
// Scales the 3D view's target up to the window's pixels with a bilinear
// filter, smoothing stair-stepped edges on the way when asked (a light
// FXAA: a pixel on a contrasty edge is blended along the edge). Pixels of
// the window map to the target by their place, so a region of the window
// is drawn from the same region of the target, upside down or not.

#include "engine/backend/render/Damage.h"
#include "engine/backend/render/GlProgram.h"

#include <GLES3/gl3.h>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine::backend {

class ProgramCache;
class SceneTarget;

class UpscalePass {
public:
    ~UpscalePass();
    bool init(std::string& error, ProgramCache* programs = nullptr);
    // Its two programs: plain and smoothing.
    static std::vector<ProgramSource> programs();
    // Into the bound framebuffer (`width` x `height`), only inside `box`
    // (framebuffer pixels, as stored).
    void draw(const SceneTarget& scene, int width, int height, const PixelBox& box, bool smooth);
    // The same from any texture of `textureWidth` x `textureHeight`, one
    // texel to a framebuffer pixel (repeated if it wraps): a measurement.
    void draw(GLuint texture, int textureWidth, int textureHeight, int width, int height, const PixelBox& box, bool smooth);
    // Target pixels drawn round a window region's own: what lies outside a
    // damaged region is unchanged, so this covers only the rounding at its
    // edges.
    static constexpr int kReach = 2;

private:
    void run(GLuint texture, glm::vec2 toUv, glm::vec2 texel, int width, int height, const PixelBox& box, bool smooth);
    struct Program {
        GlProgram program;
        GLint scene = -1, toUv = -1, texel = -1;
    };
    Program programs_[2];
    GLuint vao_ = 0;
};

} // namespace engine::backend
