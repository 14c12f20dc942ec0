/*
 * Keeps a behaviour's named operations and runs them under a guard, which labels each run with the
 * class name. Deferred calls and sequences are passed to the current engine's scheduler with this
 * behaviour as their owner, so they can later be cancelled by name or all together.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Engine.h"
#include "engine/core/Guard.h"
#include "engine/time/Scheduler.h"

#include <algorithm>

namespace engine {

Behaviour::~Behaviour() = default;

void Behaviour::wake() {
    guard(className_ + ".awake", [&] { awake(); });
}

// Names are not checked for duplicates; callByName() runs the first one declared.
void Behaviour::answer(std::string name, std::function<void()> operation) {
    operations_.emplace_back(std::move(name), std::move(operation));
}

bool Behaviour::answersTo(std::string_view name) const {
    return std::any_of(operations_.begin(), operations_.end(), [&](const auto& op) { return op.first == name; });
}

bool Behaviour::callByName(std::string_view name) {
    for (const auto& [n, op] : operations_) {
        if (n != name) continue;
        // Declaring another operation can reallocate the vector and destroy the function being
        // run, hence the copy.
        auto run = op; // the operation may declare more operations while it runs
        guard(className_ + "." + n, run);
        // True means the name was found, even if the guarded operation failed.
        return true;
    }
    return false;
}

void Behaviour::invoke(std::string_view name, double delaySeconds) {
    Engine::current().scheduler().invoke(*this, name, delaySeconds);
}

void Behaviour::invokeRepeating(std::string_view name, double delaySeconds, double periodSeconds) {
    // A negative period is raised to 0 before it reaches the scheduler.
    Engine::current().scheduler().invoke(*this, name, delaySeconds, periodSeconds < 0 ? 0 : periodSeconds);
}

void Behaviour::cancelInvoke(std::string_view name) { Engine::current().scheduler().cancel(*this, name); }
void Behaviour::cancelInvoke() { Engine::current().scheduler().cancelAll(*this); }
bool Behaviour::isInvoking(std::string_view name) const {
    return Engine::current().scheduler().isInvoking(*this, name);
}

SequenceHandle Behaviour::startSequence(Sequence sequence) {
    return Engine::current().scheduler().start(*this, std::move(sequence));
}

void Behaviour::stopSequence(SequenceHandle& handle) {
    if (handle) Engine::current().scheduler().stop(handle);
    // Cleared even when it was already empty, so a second stop with the same handle does nothing.
    handle = {};
}

void Behaviour::stopAllSequences() { Engine::current().scheduler().stopAll(*this); }

} // namespace engine
