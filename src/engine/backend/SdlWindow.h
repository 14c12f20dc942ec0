#pragma once
// The SDL2 window with its OpenGL ES 3.0 context.

#include <SDL.h>
#include <glm/glm.hpp>
#include <string>

namespace engine::backend {

class SdlWindow {
public:
    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // False with `error` saying what SDL or the driver refused. `desktopGl`
    // asks for a desktop core context instead (the render benchmark mode
    // counts fragments with its queries; the shaders run there unchanged),
    // falling back to OpenGL ES when the driver has none.
    // `depthBits` 0 leaves the window without a depth buffer (the game draws
    // into a FrameTarget with its own).
    bool open(const std::string& title, int width, int height, bool vsync, std::string& error, bool desktopGl = false,
              int depthBits = 24, bool fullscreen = false);
    // Before open(): the class the window manager and the launcher know the
    // window by (X11's WM_CLASS, Wayland's app id); empty keeps SDL's own
    // (the program's file name). The player's environment wins.
    static void setWindowClass(const std::string& windowClass);
    // Desktop fullscreen: the window covers its display at the display's own
    // size, no mode change. A window opened fullscreen comes back at its
    // opening size when it leaves. False with `error` when SDL refused.
    bool setFullscreen(bool on, std::string& error);
    bool fullscreen() const;
    // The window's size in screen coordinates (what the window manager sees).
    glm::ivec2 windowSize() const;
    // Drops the context and makes a new one of the same kind on the same
    // window: every GL object of the old one goes with it, so whoever drew
    // with it must have let go of theirs first.
    bool renewContext(std::string& error);
    glm::ivec2 drawableSize() const;
    // Display refresh in Hz (60 when SDL cannot tell).
    int refreshRate() const;
    void swap() { SDL_GL_SwapWindow(window_); }
    SDL_Window* handle() const { return window_; }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool ownsVideo_ = false;
    bool desktopContext_ = false; // the context is desktop core, not ES
    bool vsync_ = false;
};

} // namespace engine::backend
