/*
 * Steps an engine by a constant frame length held in whole nanoseconds. The timed runs compute an
 * end time from the engine's clock and let Scheduler::due() judge when it is reached, so they
 * always advance by whole frames.
 */
#include "engine/loop/ManualClock.h"

#include "engine/loop/Engine.h"
#include "engine/time/Clock.h"
#include "engine/time/Scheduler.h"

namespace engine {

ManualClock::ManualClock(Engine& engine, double frameSeconds) : engine_(engine), frameNs_(Clock::toNs(frameSeconds)) {}

void ManualClock::frames(int count) {
    for (int i = 0; i < count; ++i) engine_.frameNs(frameNs_);
}

void ManualClock::runReal(double seconds) {
    const std::int64_t end = engine_.clock().realNs() + Clock::toNs(seconds);
    while (!Scheduler::due(engine_.clock().realNs(), end)) engine_.frameNs(frameNs_);
}

bool ManualClock::runGame(double seconds, int maxFrames) {
    const std::int64_t end = engine_.clock().gameNs() + Clock::toNs(seconds);
    // The end is tested before each frame and once more after the loop, so reaching it on the very
    // last frame still returns true.
    for (int i = 0; i < maxFrames; ++i) {
        if (Scheduler::due(engine_.clock().gameNs(), end)) return true;
        engine_.frameNs(frameNs_);
    }
    return Scheduler::due(engine_.clock().gameNs(), end);
}

bool ManualClock::runUntil(const std::function<bool()>& condition, double maxRealSeconds) {
    const std::int64_t end = engine_.clock().realNs() + Clock::toNs(maxRealSeconds);
    // The condition is tested before the time limit, so one met by the final frame still counts.
    while (!condition()) {
        if (Scheduler::due(engine_.clock().realNs(), end)) return false;
        engine_.frameNs(frameNs_);
    }
    return true;
}

} // namespace engine
