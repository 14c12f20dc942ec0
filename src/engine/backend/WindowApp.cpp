/*
 * Runs a WindowLoop at the pace it asks for, and passes quit requests to it through an atomic flag
 * that is cleared when read.
 */
#include "engine/backend/WindowApp.h"

#include "engine/backend/FramePacer.h"
#include "engine/backend/WindowLoop.h"

#include <SDL.h>
#include <atomic>

namespace engine::backend {
namespace {

std::atomic<bool> quitRequested{false};

} // namespace

// Read by WindowLoop once per frame.
bool takeQuitRequest() { return quitRequested.exchange(false); }

void requestQuit() {
    quitRequested = true;
    // Before SDL's events are up, the flag alone carries the request and stays set until a frame
    // takes it.
    if (SDL_WasInit(SDL_INIT_EVENTS)) {
        SDL_Event e{};
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
    }
}

int runWindow(Engine& engine, const WindowOptions& options, std::function<void()> onQuit) {
    WindowLoop loop(engine, options, std::move(onQuit));
    if (!loop.start()) return 1;
    FramePacer pacer(loop.framePeriod());
    while (loop.frame()) {
        // Read again because frame() may change the period.
        pacer.setPeriod(loop.framePeriod());
        pacer.wait();
    }
    loop.stop();
    return 0;
}

} // namespace engine::backend
