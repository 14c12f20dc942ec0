/*
 * Turns a string of demo flags into window options and runs the demo scene with them. The test at
 * the end is the way in for a child process: it takes the flags from the environment, passes them
 * through parseDemoArgs() to runDemo(), and ends the process with the result.
 */
#include "backend/DemoRun.h"

#include "engine/backend/DemoScene.h"
#include "engine/core/Engine.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sstream>

namespace backendtest {

// Splits at white space, so a value can't contain a blank; unknown words are passed over.
engine::backend::WindowOptions parseDemoArgs(const std::string& args) {
    engine::backend::WindowOptions o;
    std::istringstream in(args);
    std::string word;
    while (in >> word) {
        if (word == "--list-ui") {
            o.listUi = true;
        } else if (word == "--frames") {
            in >> o.maxFrames;
        } else if (word == "--no-vsync") {
            o.vsync = false;
        } else if (word == "--screenshot") {
            std::string spec;
            in >> spec;
            // "5:/tmp/a.png" gives frame 5 and the path /tmp/a.png; a second colon would stay in
            // the path.
            const auto colon = spec.find(':');
            o.screenshotFrame = std::stoi(spec.substr(0, colon));
            o.screenshotPath = spec.substr(colon + 1);
        } else if (word == "--size") {
            std::string spec;
            in >> spec;
            const auto x = spec.find('x');
            o.width = std::stoi(spec.substr(0, x));
            o.height = std::stoi(spec.substr(x + 1));
        } else if (word == "--fonts") {
            in >> o.fontDirectory;
        }
    }
    return o;
}

int runDemo(const engine::backend::WindowOptions& options) {
    engine::Engine engine;
    engine.scenes().registerScene(99, "demo", engine::backend::buildDemoScene);
    engine.scenes().loadNow(99);
    return engine::backend::runWindow(engine, options);
}

} // namespace backendtest

// Not a test of its own: the window process that the end-to-end tests start
// (this program run again with BAYPARK_DEMO_CHILD set to the demo's flags).
TEST(DemoWindowChild, Run) {
    const char* args = std::getenv("BAYPARK_DEMO_CHILD");
    if (!args) GTEST_SKIP() << "runs only as the child of an end-to-end test";
    // Leaves at once, so the parent sees the demo's own exit code and not the test runner's.
    std::exit(backendtest::runDemo(backendtest::parseDemoArgs(args)));
}
