#pragma once
// The running engine's time, for game code. Seconds as doubles.

#include <cstdint>

namespace engine {

class Clock;

class Time {
public:
    static double deltaTime();         // game time of this frame
    static double unscaledDeltaTime(); // real time of this frame
    static double time();              // game time since start
    static double realtimeSinceStartup();
    static double timeScale();
    static void setTimeScale(double scale);
    static std::uint64_t frameCount();

    static Clock& clock(); // throws when no engine runs
    static bool running(); // an engine's clock is attached
    static void attach(Clock* clock);
};

} // namespace engine
