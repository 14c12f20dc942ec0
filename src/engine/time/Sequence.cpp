/*
 * Writes what a sequence waits for into its promise, where the scheduler reads it, and ends a
 * sequence that throws.
 */
#include "engine/time/Sequence.h"

#include "engine/core/Guard.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"

namespace engine {

void Sequence::promise_type::unhandled_exception() noexcept {
    failed = true;
    reportDroppedFailure("sequence");
}

void Wait::await_suspend(Sequence::Handle h) const noexcept {
    auto& p = h.promise();
    const Clock& clock = Time::clock();
    p.clock = clock_;
    p.suspendedFrame = clock.frame();
    const std::int64_t now = clock_ == WaitClock::RealTime ? clock.realNs() : clock.gameNs();
    // NextFrame passes 0 seconds, and the scheduler ignores its due time.
    p.dueNs = now + Clock::toNs(seconds_);
}

} // namespace engine
