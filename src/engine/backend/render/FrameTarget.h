#pragma once
// The frame kept between frames: a colour and depth target the size of the
// window that the scene and the interface draw into, copied to the window
// on each presented frame. The window's own back buffer holds nothing
// reliable after a swap; this one does, so a frame can redraw only what
// changed, and a frame where nothing changed draws nothing at all.
//
// The frame is drawn upside down and flipped by the copy. Mesa keeps window
// buffers top row first, so there the flipped copy into a window of the
// same pixel layout (BGRA) is a plain memory copy: 0.3 ms a frame at
// 1280x720 on llvmpipe, where a copy through the shader costs 5 to 7 ms.
// Elsewhere the flip is part of an ordinary blit; the picture is the same.

#include <GLES3/gl3.h>
#include <string>

namespace engine::backend {

class FrameTarget {
public:
    FrameTarget() = default;
    ~FrameTarget();
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;

    // Makes the target fit the window; true when it was (re)made and so
    // holds nothing yet. False with `error` when GL refuses it.
    bool fit(int width, int height, bool& remade, std::string& error);
    // Draws go to the target from here.
    void bind() const;
    // Copies the target to the window's back buffer and binds the window.
    void present() const;
    // Draws into the target go upside down (see above).
    static constexpr bool kUpsideDown = true;
    // Whether OpenGL ES offers targets in the window's layout (BGRA). Other
    // targets drawn by the same programs use it too: llvmpipe builds each
    // program again for every layout it draws into (megabytes each).
    static bool windowLayoutOffered();

private:
    void release();
    GLuint framebuffer_ = 0, colour_ = 0, depth_ = 0;
    bool colourIsTexture_ = false;
    int width_ = 0, height_ = 0;
};

} // namespace engine::backend
