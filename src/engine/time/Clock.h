#pragma once
// Game time and real time of the running engine, in integer nanoseconds.
// Game time advances by the real frame length times the time scale.

#include <cstdint>

namespace engine {

class Clock {
public:
    void advance(std::int64_t realDeltaNs);

    std::int64_t gameNs() const { return gameNs_; }
    std::int64_t realNs() const { return realNs_; }
    std::int64_t gameDeltaNs() const { return gameDeltaNs_; }
    std::int64_t realDeltaNs() const { return realDeltaNs_; }
    std::uint64_t frame() const { return frame_; }

    double timeScale() const { return timeScale_; }
    void setTimeScale(double scale) { timeScale_ = scale < 0 ? 0 : scale; }

    static std::int64_t toNs(double seconds);
    static double toSeconds(std::int64_t ns) { return static_cast<double>(ns) * 1e-9; }

private:
    std::int64_t gameNs_ = 0;
    std::int64_t realNs_ = 0;
    std::int64_t gameDeltaNs_ = 0;
    std::int64_t realDeltaNs_ = 0;
    std::uint64_t frame_ = 0;
    double timeScale_ = 1.0;
    double carryNs_ = 0; // keeps slow time scales from rounding away
};

} // namespace engine
