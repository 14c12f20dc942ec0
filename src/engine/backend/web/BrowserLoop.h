#pragma once
// The web build's window loop: the browser owns it. Starts a WindowLoop and
// returns at once; the browser then runs one frame per animation frame until
// the loop would end (maxFrames, requestQuit), and afterwards calls onQuit
// and then onStopped (with 0). Returns false, having called nothing, when the
// window could not start.

#include "engine/backend/WindowApp.h"

#include <functional>

namespace engine {
class Engine;
}

namespace engine::backend {

bool startWindowInBrowser(Engine& engine, const WindowOptions& options, std::function<void()> onQuit,
                          std::function<void(int code)> onStopped);

} // namespace engine::backend
