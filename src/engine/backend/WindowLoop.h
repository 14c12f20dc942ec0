#pragma once
// One window session in three steps, so that either side can own the loop:
// the desktop's runWindow calls frame() in a while loop and paces it, the
// browser calls it once per animation frame.
//
//   start()  opens the window, the renderer and the interface drawing
//   frame()  one frame: events, a tick, drawing, the swap; false once the
//            window should close (closed, requestQuit, maxFrames)
//   stop()   releases held touches, calls onQuit once, closes the window
//
// frame() and stop() do nothing after stop() or before a start() that
// worked; the destructor stops a loop that was started and not stopped.

#include "engine/backend/WindowApp.h"

#include <glm/glm.hpp>
#include <chrono>
#include <functional>
#include <memory>

namespace engine {
class Engine;
}

namespace engine::backend {

class WindowLoop {
public:
    WindowLoop(Engine& engine, WindowOptions options, std::function<void()> onQuit = {});
    ~WindowLoop();
    WindowLoop(const WindowLoop&) = delete;
    WindowLoop& operator=(const WindowLoop&) = delete;

    // False when no window or drawing could be set up (the reason is logged).
    bool start();
    bool frame();
    void stop();

    // What a self-paced loop waits after the last frame: zero without vsync,
    // else the display's refresh, or at least 1/60 s after a frame whose
    // view stood still.
    std::chrono::nanoseconds framePeriod() const;
    int framesRun() const;

private:
    void toggleFullscreen();
    void saveKeyShot(glm::ivec2 pixels);

    struct State;
    Engine& engine_;
    WindowOptions options_;
    std::function<void()> onQuit_;
    std::unique_ptr<State> state_;
    bool started_ = false;
    bool stopped_ = false;
};

} // namespace engine::backend
