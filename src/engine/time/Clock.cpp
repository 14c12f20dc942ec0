/*
 * Advances real and scaled game time by one frame, in whole nanoseconds.
 */
#include "engine/time/Clock.h"

#include <cmath>

namespace engine {

void Clock::advance(std::int64_t realDeltaNs) {
    ++frame_;
    realDeltaNs_ = realDeltaNs;
    realNs_ += realDeltaNs;
    // At scale 0.5, two 5 ns frames add 2 ns, then 3 ns.
    const double scaled = static_cast<double>(realDeltaNs) * timeScale_ + carryNs_;
    gameDeltaNs_ = static_cast<std::int64_t>(std::floor(scaled));
    carryNs_ = scaled - static_cast<double>(gameDeltaNs_);
    gameNs_ += gameDeltaNs_;
}

std::int64_t Clock::toNs(double seconds) { return static_cast<std::int64_t>(std::llround(seconds * 1e9)); }

} // namespace engine
