#pragma once
// The game in a real window: an SDL2 window with an OpenGL ES 3 context,
// input from the mouse (as a finger), touches and keys, the 3D view and the
// interface drawn each frame.

#include "engine/backend/FrameReport.h"

#include <functional>
#include <string>

namespace engine {
class Engine;
}

namespace engine::backend {

struct WindowOptions {
    int width = 1280, height = 720;
    std::string title = "Baypark";
    // Saves a PNG of that frame (frames count from 1; 0 is the first too).
    int screenshotFrame = -1;
    std::string screenshotPath;
    // F12 saves the next presented frame, at any time: as <prefix>-<n>.png
    // (n from 1) when a prefix is set, else as a new file in
    // screenshotFolder named after the time (Screenshot::saveInFolder). A
    // short note on screen and the log line name the file.
    std::string screenshotKeyPrefix;
    std::string screenshotFolder;
    // Opens the window at desktop fullscreen. F11 and Alt+Enter toggle it on
    // the desktop (in a browser the page keeps its own fullscreen) and tell
    // onFullscreenChanged what the window is now.
    bool fullscreen = false;
    std::function<void(bool fullscreen)> onFullscreenChanged;
    // The window's class for the window manager, the launcher's id (empty:
    // SDL's default, the program's file name).
    std::string windowClass;
    // Prints the shown interface elements with their rectangles in pixels
    // as JSON lines on stdout whenever the set changes (see UiLister).
    bool listUi = false;
    // Quits after this many frames (tests, benchmarks); -1 runs until closed.
    int maxFrames = -1;
    // Waits for the display between frames; without it frames run as fast
    // as they can (benchmarks).
    bool vsync = true;
    std::string fontDirectory = "/usr/share/fonts/truetype/dejavu";
    // Where linked GL programs are kept between runs (ProgramCache); empty:
    // every start builds them from their sources.
    std::string programCache;
    // Called on the main thread after each presented frame, with its number.
    std::function<void(int frame)> onFramePresented;

    // Each frame redraws only what changed, and a frame where nothing did
    // draws nothing; this redraws every pixel every frame (comparisons).
    bool redrawAll = false;
    // The minimal renderer benchmarks measure against: flat colours, no
    // light, shadows, fog or sky, every pixel every frame.
    bool referenceRenderer = false;
    // The render benchmark mode: counts every pass of every frame (waiting
    // for the GPU each frame) and calls this after each frame, drawn or not.
    std::function<void(const FrameReport&)> onFrameReport;
};

// Runs `engine` (its scene already loaded by the caller) in a window until
// the window closes, requestQuit() is called or maxFrames have run. Calls
// onQuit once before the window goes. Returns 0, or 1 when no window or
// drawing could be set up (the reason is logged). The loop is WindowLoop's,
// paced here by FramePacer.
int runWindow(engine::Engine& engine, const WindowOptions& options, std::function<void()> onQuit = {});

// Asks the running window to close after the current frame. Safe from any
// thread; asked before the first frame, the window closes before drawing.
void requestQuit();

} // namespace engine::backend
