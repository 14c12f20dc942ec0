#pragma once
// Drives an engine with frames of a fixed length, for tests, benchmarks and
// the headless runner. Real time advances by the frame length every frame;
// game time by that times the time scale, so a test can run real time on
// while game time stands (scale 0), or run until some game time has passed.

#include <cstdint>
#include <functional>

namespace engine {

class Engine;

class ManualClock {
public:
    explicit ManualClock(Engine& engine, double frameSeconds = 1.0 / 60.0);

    void frames(int count);
    // Runs frames until this much real time has passed.
    void runReal(double seconds);
    // Runs frames until this much game time has passed (gives up after
    // `maxFrames` frames, so a time scale of 0 cannot hang a test).
    bool runGame(double seconds, int maxFrames = 1'000'000);
    // Runs frames until the condition holds; false when it never did.
    bool runUntil(const std::function<bool()>& condition, double maxRealSeconds);

    std::int64_t frameNs() const { return frameNs_; }

private:
    Engine& engine_;
    std::int64_t frameNs_;
};

} // namespace engine
