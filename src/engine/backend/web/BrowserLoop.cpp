#include "engine/backend/web/BrowserLoop.h"

#include "engine/backend/WindowLoop.h"
#include "engine/core/Log.h"

#include <emscripten/emscripten.h>

#include <memory>
#include <vector>

namespace engine::backend {
namespace {

struct Running {
    std::unique_ptr<WindowLoop> loop;
    std::vector<std::function<void()>> before;
    std::size_t beforeDone = 0;
    bool started = false;
    std::function<void(int)> onStopped;
};

// The one loop the page runs; main() has returned by the time it ticks.
Running* running = nullptr;

void end(int code) {
    emscripten_cancel_main_loop();
    Running* done = running;
    running = nullptr;
    done->loop->stop();
    auto onStopped = std::move(done->onStopped);
    delete done;
    if (onStopped) onStopped(code);
}

// The start is spread over the first animation frames, a step each: the
// caller's steps, then the window's (WindowLoop::startStep). Only then do
// the game's frames run.
void oneFrame(void*) {
    if (!running) return;
    if (running->beforeDone < running->before.size()) {
        running->before[running->beforeDone++]();
        return;
    }
    if (!running->started) {
        const WindowLoop::Starting step = running->loop->startStep();
        if (step == WindowLoop::Starting::Failed) {
            Log::error("window: the game cannot start in this page");
            end(1);
            return;
        }
        running->started = step == WindowLoop::Starting::Done;
        return;
    }
    if (running->loop->frame()) return;
    end(0);
}

} // namespace

bool startWindowInBrowser(Engine& engine, const WindowOptions& options, std::function<void()> onQuit,
                          std::function<void(int code)> onStopped, std::vector<std::function<void()>> before) {
    if (running) {
        Log::error("window: a loop is already running in this page");
        return false;
    }
    auto loop = std::make_unique<WindowLoop>(engine, options, std::move(onQuit));
    running = new Running{std::move(loop), std::move(before), 0, false, std::move(onStopped)};
    // fps 0: one call per requestAnimationFrame; no simulated infinite loop,
    // so main() returns and the game lives on the heap.
    emscripten_set_main_loop_arg(oneFrame, nullptr, 0, 0);
    return true;
}

} // namespace engine::backend
