/*
 * Keeps two lists, calls by name and suspended coroutines, and runs what is due in tick.
 * Cancelling and stopping only mark entries: tick erases dead calls once its loop is over, and
 * sweep destroys the coroutines. Owners are matched by address but checked through a Ref, so
 * entries whose owner has died are skipped and later removed.
 */
#include "engine/time/Scheduler.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/time/Clock.h"

#include <algorithm>
#include <stdexcept>

namespace engine {
namespace {
Scheduler* attachedScheduler = nullptr;
}

void Scheduler::attach(Scheduler* scheduler) { attachedScheduler = scheduler; }

Scheduler& Scheduler::attached() {
    if (!attachedScheduler) throw std::logic_error("no engine is running");
    return *attachedScheduler;
}

Scheduler::~Scheduler() {
    for (auto& r : sequences_)
        if (r.handle) r.handle.destroy();
}

void Scheduler::invoke(Behaviour& owner, std::string_view name, double delaySeconds, double periodSeconds) {
    Call call{Ref<Behaviour>(owner), &owner, std::string(name), clock_.gameNs() + Clock::toNs(delaySeconds),
              periodSeconds < 0 ? -1 : Clock::toNs(periodSeconds), nextOrder_++, clock_.frame()};
    calls_.push_back(std::move(call));
}

void Scheduler::cancel(const Behaviour& owner, std::string_view name) {
    // Marked rather than erased, because tick may be holding indices into this list while a called
    // operation cancels something.
    for (auto& c : calls_)
        if (c.ownerKey == &owner && c.name == name) c.cancelled = true;
}

void Scheduler::cancelAll(const Behaviour& owner) {
    for (auto& c : calls_)
        if (c.ownerKey == &owner) c.cancelled = true;
}

bool Scheduler::isInvoking(const Behaviour& owner, std::string_view name) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
        return !c.cancelled && c.ownerKey == &owner && c.name == name && c.owner.alive();
    });
}

SequenceHandle Scheduler::start(Behaviour& owner, Sequence sequence) {
    const std::uint64_t id = nextId_++;
    // release() hands the coroutine frame to this list, so from here only sweep or the destructor
    // destroys it.
    sequences_.push_back(Running{id, Ref<Behaviour>(owner), &owner, sequence.release()});
    // Runs to the first wait before start returns, so the handle may already name a finished
    // sequence.
    resume(sequences_.back());
    return SequenceHandle{id};
}

bool Scheduler::resume(Running& r) {
    // The vector may grow while the sequence runs (it can start others), so
    // work from copies and find the entry again afterwards.
    const std::uint64_t id = r.id;
    Sequence::Handle h = r.handle;
    // A count rather than a flag, since a sequence can start another and nest this call. While it
    // is above zero sweep does nothing, which keeps a running coroutine's frame from being
    // destroyed.
    ++running_;
    h.resume();
    --running_;
    if (h.done()) {
        for (auto& s : sequences_)
            if (s.id == id) s.stopped = true;
        return false;
    }
    return true;
}

void Scheduler::stop(SequenceHandle handle) {
    // A sequence that stops itself still runs on to its next wait; it is just not resumed after
    // that.
    for (auto& r : sequences_)
        if (r.id == handle.id) r.stopped = true;
}

void Scheduler::stopAll(const Behaviour& owner) {
    for (auto& r : sequences_)
        if (r.ownerKey == &owner) r.stopped = true;
}

bool Scheduler::isRunning(SequenceHandle handle) const {
    return std::any_of(sequences_.begin(), sequences_.end(), [&](const Running& r) {
        return r.id == handle.id && !r.stopped && r.owner.alive();
    });
}

void Scheduler::tick() {
    const std::int64_t game = clock_.gameNs();
    const std::int64_t real = clock_.realNs();
    const std::uint64_t frame = clock_.frame();

    // Deferred calls: those due now, earliest first.
    std::vector<std::size_t> dueNow;
    for (std::size_t i = 0; i < calls_.size(); ++i) {
        const Call& c = calls_[i];
        if (!c.cancelled && c.owner.alive() && c.madeInFrame < frame && due(game, c.dueNs)) dueNow.push_back(i);
    }
    // Calls due at the same nanosecond run in the order they were made. Sorting indices works
    // because calls made meanwhile are only appended.
    std::sort(dueNow.begin(), dueNow.end(), [&](std::size_t a, std::size_t b) {
        return calls_[a].dueNs != calls_[b].dueNs ? calls_[a].dueNs < calls_[b].dueNs : calls_[a].order < calls_[b].order;
    });
    for (std::size_t i : dueNow) {
        Call& c = calls_[i];
        if (c.cancelled) continue; // cancelled by an earlier call this frame
        // Settled before the call, so an operation that asks isInvoking about its own single call
        // gets false and may queue itself again.
        if (c.periodNs < 0)
            c.cancelled = true;
        else
            c.dueNs = c.periodNs == 0 ? game + 1 : c.dueNs + c.periodNs;
        Behaviour* owner = c.owner.tryGet();
        const std::string name = c.name; // the list may grow during the call
        if (!owner) continue;
        if (!owner->callByName(name))
            Log::error(owner->className() + " has no operation named \"" + name + "\" to call");
    }
    std::erase_if(calls_, [](const Call& c) { return c.cancelled || !c.owner.alive(); });

    // Sequences: index loop, since a resumed sequence may start another.
    for (std::size_t i = 0; i < sequences_.size(); ++i) {
        Running& r = sequences_[i];
        if (r.stopped || !r.owner.alive()) continue;
        const auto& p = r.handle.promise();
        // Also holds back a sequence started during this loop that has already suspended in this
        // frame.
        if (frame <= p.suspendedFrame) continue;
        if (p.clock != WaitClock::NextFrame && !due(p.clock == WaitClock::RealTime ? real : game, p.dueNs)) continue;
        resume(r);
    }
}

void Scheduler::sweep() {
    if (running_ > 0) return;
    std::erase_if(sequences_, [](Running& r) {
        if (!r.stopped && r.owner.alive()) return false;
        r.handle.destroy();
        return true;
    });
}

} // namespace engine
