#include "engine/backend/SdlWindow.h"

#include <GLES3/gl3.h>
#include <cstdlib>

namespace engine::backend {
namespace {

// In a browser the canvas is sized by the page's CSS; asking for its full
// pixel ratio keeps it sharp on a phone. The swap interval belongs to the
// browser's animation frames there, so it is not set.
#ifdef __EMSCRIPTEN__
constexpr Uint32 kPlatformWindowFlags = SDL_WINDOW_ALLOW_HIGHDPI;
constexpr bool kSetsSwapInterval = false;
#else
constexpr Uint32 kPlatformWindowFlags = 0;
constexpr bool kSetsSwapInterval = true;
#endif

SDL_GLContext createDesktopContext(SDL_Window* window) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 5);
    SDL_GLContext context = SDL_GL_CreateContext(window);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    return context;
}

void makeCurrent(SDL_Window* window, SDL_GLContext context, bool vsync) {
    SDL_GL_MakeCurrent(window, context);
    // Without vsync (or where it is refused) the loop paces itself.
    if (kSetsSwapInterval) SDL_GL_SetSwapInterval(vsync ? 1 : 0);
}

// SDL opens an X input method for text entry, and Xlib's own reads the
// locale's whole table of compose sequences (half a megabyte for
// en_US.UTF-8). The game takes no typed text, so it names an empty table,
// unless the player chose one.
void skipComposeTable() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    setenv("XCOMPOSEFILE", "/dev/null", 0);
#endif
}

} // namespace

SdlWindow::~SdlWindow() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    // Only the subsystems opened here: the audio device keeps its own.
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_SENSOR);
}

void SdlWindow::setWindowClass(const std::string& windowClass) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    if (windowClass.empty()) return;
    // SDL 2.26 reads the class from its environment when the video starts
    // (X11 and, failing its own, Wayland); later versions take the hint.
    setenv("SDL_VIDEO_X11_WMCLASS", windowClass.c_str(), 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", windowClass.c_str(), 0);
    SDL_SetHintWithPriority("SDL_VIDEO_X11_WMCLASS", windowClass.c_str(), SDL_HINT_DEFAULT);
#else
    (void)windowClass;
#endif
}

bool SdlWindow::open(const std::string& title, int width, int height, bool vsync, std::string& error, bool desktopGl,
                     int depthBits, bool fullscreen) {
    // A click arrives once, as a finger (the mouse is one more finger).
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "1");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    skipComposeTable();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("window: SDL video could not start: ") + SDL_GetError();
        return false;
    }
    ownsVideo_ = true;
    SDL_InitSubSystem(SDL_INIT_SENSOR); // tilt on phones; optional

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthBits);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN | kPlatformWindowFlags |
                         (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width > 0 ? width : 1280,
                               height > 0 ? height : 720, flags);
    if (!window_) {
        error = std::string("window: SDL could not open a window: ") + SDL_GetError();
        return false;
    }
    vsync_ = vsync;
    if (desktopGl) {
        context_ = createDesktopContext(window_);
        desktopContext_ = context_ != nullptr;
    }
    if (!context_) context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = std::string("window: no OpenGL ES 3.0 context: ") + SDL_GetError();
        return false;
    }
    makeCurrent(window_, context_, vsync_);
    for (int i = 0; i < SDL_NumSensors(); ++i)
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) SDL_SensorOpen(i);
    return true;
}

bool SdlWindow::renewContext(std::string& error) {
    if (!window_) {
        error = "window: no window to make a context for";
        return false;
    }
    if (context_) {
        SDL_GL_MakeCurrent(window_, nullptr);
        SDL_GL_DeleteContext(context_);
    }
    context_ = desktopContext_ ? createDesktopContext(window_) : SDL_GL_CreateContext(window_);
    if (!context_) {
        error = std::string("window: the driver gave no second OpenGL context: ") + SDL_GetError();
        return false;
    }
    makeCurrent(window_, context_, vsync_);
    return true;
}

bool SdlWindow::setFullscreen(bool on, std::string& error) {
    if (!window_) {
        error = "window: no window to make fullscreen";
        return false;
    }
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        error = std::string("window: SDL refused ") + (on ? "fullscreen" : "to leave fullscreen") + ": " + SDL_GetError();
        return false;
    }
    return true;
}

bool SdlWindow::fullscreen() const {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

glm::ivec2 SdlWindow::windowSize() const {
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

glm::ivec2 SdlWindow::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

int SdlWindow::refreshRate() const {
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
    return 60;
}

} // namespace engine::backend
