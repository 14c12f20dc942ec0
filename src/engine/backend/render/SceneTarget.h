#pragma once
// The 3D view's own target, at a fraction of the window's pixels: a colour
// texture that the upscale pass reads with a filter, and a depth buffer.
// With multisampling the scene is drawn into multisampled buffers beside
// it and resolved into the texture by a blit, only where it was drawn.
//
// Like the FrameTarget it keeps its pixels between frames, so a frame can
// redraw part of the view.

#include "engine/backend/render/Damage.h"

#include <GLES3/gl3.h>
#include <string>

namespace engine::backend {

class SceneTarget {
public:
    SceneTarget() = default;
    ~SceneTarget();
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;

    // Makes the target this size with this many samples (0 or 1: none);
    // `remade` when it was (re)made and so holds nothing yet. False with
    // `error` when GL refuses it; asked for more samples than the GPU has,
    // it takes the most it has.
    bool fit(int width, int height, int samples, bool& remade, std::string& error);
    // Draws go to the target (its multisampled buffers, if any) from here.
    void bind() const;
    // Resolves the multisampled buffers into the texture inside `box`
    // (framebuffer pixels, as stored); nothing without multisampling.
    void resolve(const PixelBox& box) const;
    GLuint texture() const { return colour_; }
    int width() const { return width_; }
    int height() const { return height_; }
    int samples() const { return samples_; }

private:
    void release();
    GLuint framebuffer_ = 0, colour_ = 0, depth_ = 0;
    GLuint multiFramebuffer_ = 0, multiColour_ = 0, multiDepth_ = 0;
    int width_ = 0, height_ = 0, samples_ = 0, asked_ = 0;
};

} // namespace engine::backend
