// Behaviour's deferred calls and sequences: its member functions that hand
// them to the running engine's scheduler. They live with the scheduler, so
// the object model knows nothing of it.

#include "engine/core/Behaviour.h"
#include "engine/time/Scheduler.h"
#include "engine/time/Sequence.h"

namespace engine {

void Behaviour::invoke(std::string_view name, double delaySeconds) {
    Scheduler::attached().invoke(*this, name, delaySeconds);
}

void Behaviour::invokeRepeating(std::string_view name, double delaySeconds, double periodSeconds) {
    Scheduler::attached().invoke(*this, name, delaySeconds, periodSeconds < 0 ? 0 : periodSeconds);
}

void Behaviour::cancelInvoke(std::string_view name) { Scheduler::attached().cancel(*this, name); }
void Behaviour::cancelInvoke() { Scheduler::attached().cancelAll(*this); }
bool Behaviour::isInvoking(std::string_view name) const {
    return Scheduler::attached().isInvoking(*this, name);
}

SequenceHandle Behaviour::startSequence(Sequence sequence) {
    return Scheduler::attached().start(*this, std::move(sequence));
}

void Behaviour::stopSequence(SequenceHandle& handle) {
    if (handle) Scheduler::attached().stop(handle);
    handle = {};
}

void Behaviour::stopAllSequences() { Scheduler::attached().stopAll(*this); }

} // namespace engine
