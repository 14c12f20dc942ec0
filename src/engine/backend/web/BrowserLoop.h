#pragma once
// The web build's window loop: the browser owns it. Returns at once; the
// browser then runs one step per animation frame: first the `before` steps
// (the game's own start), then the window's start a step at a time
// (WindowLoop::startStep), so that no task of the page's start holds them
// all; then one frame per animation frame until the loop would end
// (maxFrames, requestQuit), and afterwards calls onQuit and then onStopped
// (with 0). When the window cannot start, onStopped gets 1. Returns false,
// having called nothing, when a loop is already running.

#include "engine/backend/WindowApp.h"

#include <functional>
#include <vector>

namespace engine {
class Engine;
}

namespace engine::backend {

bool startWindowInBrowser(Engine& engine, const WindowOptions& options, std::function<void()> onQuit,
                          std::function<void(int code)> onStopped, std::vector<std::function<void()>> before = {});

} // namespace engine::backend
