#pragma once
// The render benchmark mode's output (--frame-log, --render-stats): one
// JSON line a frame on stdout with what the game shows ("boot", "menu",
// "play", "complete" once the completion panel is up), the CPU time of the
// frame on all threads and on the main one, and with --render-stats the
// draw calls, triangles, fragments and GPU time of each pass.

#include "engine/backend/FrameReport.h"

#include <iosfwd>
#include <string>

namespace engine {
class Engine;
}

namespace app {

class FrameLog {
public:
    FrameLog(engine::Engine& engine, std::ostream& out);
    // After each frame without pass counts.
    void frame(int number);
    // After each frame with them.
    void report(const engine::backend::FrameReport& report);

    // What the player is looking at.
    static std::string phaseOf(engine::Engine& engine);

private:
    void line(int number, const engine::backend::FrameReport* report);

    engine::Engine& engine_;
    std::ostream& out_;
    double lastAll_ = 0, lastMain_ = 0;
};

} // namespace app
