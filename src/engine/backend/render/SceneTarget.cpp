/*
 * Keeps the offscreen buffers the scene is drawn into and remakes them when the size or the sample
 * count asked for changes. Without multisampling the colour texture is drawn into directly and has
 * a depth buffer of its own; with it, drawing goes to a second framebuffer and resolve copies the
 * result into the texture. A frame calls fit, then bind, draws, and then calls resolve before the
 * texture is read.
 */
#include "engine/backend/render/SceneTarget.h"

#include "engine/backend/render/FrameTarget.h"

#include <algorithm>
#include <cstdio>

namespace engine::backend {
namespace {

constexpr GLenum kBgra = 0x80E1; // GL_BGRA_EXT

std::string statusText(GLenum status) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(status));
    return code;
}

} // namespace

SceneTarget::~SceneTarget() { release(); }

// Deletes what exists and zeroes every name and size, so it can be called again or on a half-made
// target. The GL context has to be current.
void SceneTarget::release() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (colour_) glDeleteTextures(1, &colour_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    if (multiFramebuffer_) glDeleteFramebuffers(1, &multiFramebuffer_);
    if (multiColour_) glDeleteRenderbuffers(1, &multiColour_);
    if (multiDepth_) glDeleteRenderbuffers(1, &multiDepth_);
    framebuffer_ = colour_ = depth_ = multiFramebuffer_ = multiColour_ = multiDepth_ = 0;
    width_ = height_ = samples_ = asked_ = 0;
}

bool SceneTarget::fit(int width, int height, int samples, bool& remade, std::string& error) {
    remade = false;
    // One sample is the same as none, so asking for 0 and then 1 does not remake anything.
    samples = samples > 1 ? samples : 0;
    // Compares with the count asked for, not the one granted: if 8 were asked and the GPU gave 4,
    // a test against samples_ would remake the target on every call and lose its pixels.
    if (framebuffer_ && width == width_ && height == height_ && samples == asked_) return true;
    release();
    remade = true;
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    if (samples > 0) {
        GLint most = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &most);
        samples_ = std::min(samples, static_cast<int>(most));
        // A GPU that grants fewer than 2 samples gets the plain target, with depth beside the
        // texture.
        if (samples_ < 2) samples_ = 0;
    }

    glGenTextures(1, &colour_);
    glBindTexture(GL_TEXTURE_2D, colour_);
    // In the window's layout when drawn into directly, so the scene's
    // programs are the ones the frame target already has; a multisampled
    // resolve needs the same layout on both sides, which is RGBA.
    if (samples_ == 0 && FrameTarget::windowLayoutOffered())
        glTexImage2D(GL_TEXTURE_2D, 0, kBgra, width, height, 0, kBgra, GL_UNSIGNED_BYTE, nullptr);
    else
        glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, width, height);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
    if (samples_ == 0) {
        // Drawn straight into the texture: it needs its own depth.
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    }
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // The multisampled pair is made only once the framebuffer it resolves into is complete; status
    // then stands for the second one.
    if (status == GL_FRAMEBUFFER_COMPLETE && samples_ > 0) {
        glGenRenderbuffers(1, &multiColour_);
        glBindRenderbuffer(GL_RENDERBUFFER, multiColour_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
        glGenRenderbuffers(1, &multiDepth_);
        glBindRenderbuffer(GL_RENDERBUFFER, multiDepth_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, width, height);
        glGenFramebuffers(1, &multiFramebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, multiFramebuffer_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, multiColour_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, multiDepth_);
        status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        // Written before release(), which sets samples_ to 0.
        error = "scene target " + size + (samples_ ? " with " + std::to_string(samples_) + " samples" : "") +
                " incomplete (status " + statusText(status) + ")";
        release();
        return false;
    }
    width_ = width;
    height_ = height;
    asked_ = samples;
    return true;
}

// Before a successful fit both names are 0, which binds the default framebuffer.
void SceneTarget::bind() const { glBindFramebuffer(GL_FRAMEBUFFER, samples_ ? multiFramebuffer_ : framebuffer_); }

// After a copy the default framebuffer is bound, so call bind again before drawing more; when it
// returns early the binding stays as it was.
void SceneTarget::resolve(const PixelBox& box) const {
    if (!samples_ || box.empty()) return;
    // A multisampled source takes the same rectangle on both sides.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, multiFramebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
    glBlitFramebuffer(box.x0, box.y0, box.x1, box.y1, box.x0, box.y0, box.x1, box.y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

} // namespace engine::backend
