#pragma once
// Playing a level without a window (--headless --level N): the frames run
// on a fixed 60 Hz clock as fast as they can. With --autopilot the level
// plays to its end (parked, failed, or the autopilot stuck) and on through
// the completion panel; without it nobody drives and the level just runs.

#include <iosfwd>

namespace engine {
class Engine;
}

namespace app {

struct HeadlessLevelRun {
    int level = 1;
    bool autopilot = false;
    int maxFrames = -1;          // --frames; -1: to the end (autopilot) or ten seconds
    double timeLimitSeconds = 300; // game time before an autopilot run counts as not ending
};

// Loads scene 2 (prepared by prepareDirectLevel) and plays it, printing one
// line on how it ended. Returns 0 when parked (or, without the autopilot,
// when the frames ran), 1 when the level failed or did not end.
int playLevelHeadless(engine::Engine& engine, const HeadlessLevelRun& run, std::ostream& out);

} // namespace app
