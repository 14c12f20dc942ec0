#pragma once
// Keeps frames at most one display refresh apart by sleeping, for when the
// swap does not wait for the display (no vsync, or a virtual display). With
// a working vsync the swap already waits and no sleep happens. Never spins.

#include <chrono>

namespace engine::backend {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // A period of zero leaves frames unpaced.
    explicit FramePacer(std::chrono::nanoseconds period) : period_(period), last_(Clock::now()) {}
    // Sleeps until one period after the previous call returned.
    void wait();
    std::chrono::nanoseconds period() const { return period_; }
    // Takes effect from the next wait.
    void setPeriod(std::chrono::nanoseconds period) { period_ = period; }

private:
    std::chrono::nanoseconds period_;
    Clock::time_point last_;
};

} // namespace engine::backend
