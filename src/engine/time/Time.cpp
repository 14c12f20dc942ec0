/*
 * Reads the attached Clock for game code, turning its integer nanoseconds into seconds; everything
 * but attach and running throws std::logic_error while no clock is attached.
 */
#include "engine/time/Time.h"

#include "engine/time/Clock.h"

#include <stdexcept>

namespace engine {
namespace {
Clock* attached = nullptr;
}

Clock& Time::clock() {
    if (!attached) throw std::logic_error("no engine is running");
    return *attached;
}
void Time::attach(Clock* c) { attached = c; }
// Does not go through clock(), so it can be asked first, where the other readings would throw.
bool Time::running() { return attached != nullptr; }

double Time::deltaTime() { return Clock::toSeconds(clock().gameDeltaNs()); }
double Time::unscaledDeltaTime() { return Clock::toSeconds(clock().realDeltaNs()); }
double Time::time() { return Clock::toSeconds(clock().gameNs()); }
double Time::realtimeSinceStartup() { return Clock::toSeconds(clock().realNs()); }
double Time::timeScale() { return clock().timeScale(); }
void Time::setTimeScale(double s) { clock().setTimeScale(s); }
std::uint64_t Time::frameCount() { return clock().frame(); }

} // namespace engine
