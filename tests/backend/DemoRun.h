#pragma once
// Runs the demo scene in a window, in this process: what `baypark --demo`
// does, for tests that must not depend on the app's flag parsing.

#include "engine/backend/WindowApp.h"

#include <string>

namespace backendtest {

// "--list-ui --frames 90 --screenshot 5:/tmp/a.png --no-vsync --size 640x360"
engine::backend::WindowOptions parseDemoArgs(const std::string& args);
// Builds an engine with the demo scene loaded and runs the window.
int runDemo(const engine::backend::WindowOptions& options);

} // namespace backendtest
