/*
 * Owns an off-screen framebuffer with colour and depth storage and blits it, flipped, to the
 * window. fit() has to succeed first: it keeps storage that already matches, or frees it and
 * allocates again, trying a BGRA texture where offered and an RGBA8 renderbuffer otherwise. bind()
 * and present() then work on what fit() left, and release() returns the names and sizes to zero.
 * colourIsTexture_ must agree with the kind of object in colour_, since deletion picks its call by
 * it.
 */
#include "engine/backend/render/FrameTarget.h"

#include <cstdio>
#include <cstring>

namespace engine::backend {
namespace {

constexpr GLenum kBgra = 0x80E1; // GL_BGRA_EXT

} // namespace

bool FrameTarget::windowLayoutOffered() {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // Desktop GL version strings start with a number, such as "4.6", so the first nine characters
    // tell ES apart; a null string also answers false.
    if (!version || std::strncmp(version, "OpenGL ES", 9) != 0) return false;
    GLint n = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &n);
    for (GLint i = 0; i < n; ++i)
        if (const auto* e = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
            e && std::strcmp(e, "GL_EXT_texture_format_BGRA8888") == 0)
            return true;
    return false;
}

FrameTarget::~FrameTarget() { release(); }

// Zero names are skipped and the names zeroed afterwards, so a second call, such as the
// destructor's after a failed fit(), deletes nothing.
void FrameTarget::release() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (colour_ && colourIsTexture_) glDeleteTextures(1, &colour_);
    if (colour_ && !colourIsTexture_) glDeleteRenderbuffers(1, &colour_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    framebuffer_ = colour_ = depth_ = 0;
    width_ = height_ = 0;
}

bool FrameTarget::fit(int width, int height, bool& remade, std::string& error) {
    remade = false;
    if (framebuffer_ && width == width_ && height == height_) return true;
    // Has to come before colourIsTexture_ is chosen anew, as the old colour object is deleted
    // according to the old flag.
    release();
    remade = true;
    // The window's layout where OpenGL ES offers it, so the copy needs no conversion.
    colourIsTexture_ = windowLayoutOffered();
    if (colourIsTexture_) {
        glGenTextures(1, &colour_);
        glBindTexture(GL_TEXTURE_2D, colour_);
        glTexImage2D(GL_TEXTURE_2D, 0, kBgra, width, height, 0, kBgra, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindTexture(GL_TEXTURE_2D, 0);
    } else {
        glGenRenderbuffers(1, &colour_);
        glBindRenderbuffer(GL_RENDERBUFFER, colour_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    }
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    if (colourIsTexture_)
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
    else
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE && colourIsTexture_) {
        // Some drivers list the format yet cannot draw into it.
        glDeleteTextures(1, &colour_);
        // Changes together with colour_, or release() would hand a renderbuffer name to
        // glDeleteTextures.
        colourIsTexture_ = false;
        glGenRenderbuffers(1, &colour_);
        glBindRenderbuffer(GL_RENDERBUFFER, colour_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        // Depth is still attached from the first try, so only the colour attachment is replaced.
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
        const GLenum again = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (again == GL_FRAMEBUFFER_COMPLETE) {
            width_ = width;
            height_ = height;
            return true;
        }
    }
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        char code[16];
        std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(status));
        error = "frame target " + std::to_string(width) + "x" + std::to_string(height) + " incomplete (status " + code + ")";
        // With the names and sizes zeroed, the next fit() starts over even for the same size.
        release();
        return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

void FrameTarget::bind() const { glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_); }

void FrameTarget::present() const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The source rows run from height_ down to 0: at height 720 the target's row 0 lands in the
    // window's top row, 719. Both sides have equal size, so GL_NEAREST copies pixel for pixel.
    glBlitFramebuffer(0, height_, width_, 0, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

} // namespace engine::backend
