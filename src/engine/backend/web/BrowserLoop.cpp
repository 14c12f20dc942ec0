#include "engine/backend/web/BrowserLoop.h"

#include "engine/backend/WindowLoop.h"
#include "engine/core/Log.h"

#include <emscripten/emscripten.h>

#include <memory>

namespace engine::backend {
namespace {

struct Running {
    std::unique_ptr<WindowLoop> loop;
    std::function<void(int)> onStopped;
};

// The one loop the page runs; main() has returned by the time it ticks.
Running* running = nullptr;

void oneFrame(void*) {
    if (!running) return;
    if (running->loop->frame()) return;
    emscripten_cancel_main_loop();
    Running* done = running;
    running = nullptr;
    done->loop->stop();
    auto onStopped = std::move(done->onStopped);
    delete done;
    if (onStopped) onStopped(0);
}

} // namespace

bool startWindowInBrowser(Engine& engine, const WindowOptions& options, std::function<void()> onQuit,
                          std::function<void(int code)> onStopped) {
    if (running) {
        Log::error("window: a loop is already running in this page");
        return false;
    }
    auto loop = std::make_unique<WindowLoop>(engine, options, std::move(onQuit));
    if (!loop->start()) return false;
    running = new Running{std::move(loop), std::move(onStopped)};
    // fps 0: one call per requestAnimationFrame; no simulated infinite loop,
    // so main() returns and the game lives on the heap.
    emscripten_set_main_loop_arg(oneFrame, nullptr, 0, 0);
    return true;
}

} // namespace engine::backend
