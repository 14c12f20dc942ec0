#pragma once
// Deferred calls by name and timed sequences, resumed once a frame.
// Waits compare integer nanoseconds with a microsecond of slack, so a 0.5 s
// wait at 60 Hz ends on the 30th frame, not the 31st.

#include "engine/core/Ref.h"
#include "engine/time/Sequence.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Behaviour;
class Clock;

class Scheduler {
public:
    explicit Scheduler(const Clock& clock) : clock_(clock) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // periodSeconds < 0: once. periodSeconds == 0: every frame. Even with no
    // delay a call runs on a later frame than the one that made it.
    void invoke(Behaviour& owner, std::string_view name, double delaySeconds, double periodSeconds = -1);
    void cancel(const Behaviour& owner, std::string_view name);
    void cancelAll(const Behaviour& owner);
    bool isInvoking(const Behaviour& owner, std::string_view name) const;

    SequenceHandle start(Behaviour& owner, Sequence sequence);
    void stop(SequenceHandle handle);
    void stopAll(const Behaviour& owner);
    bool isRunning(SequenceHandle handle) const;

    // Runs due calls, then resumes due sequences.
    void tick();
    // Frees what stopped or lost its owner; call when no sequence is running.
    void sweep();

    std::size_t pendingCalls() const { return calls_.size(); }
    std::size_t runningSequences() const { return sequences_.size(); }

    // The running engine's scheduler (set by the engine); throws when none runs.
    static void attach(Scheduler* scheduler);
    static Scheduler& attached();

    static bool due(std::int64_t now, std::int64_t dueAt) { return now + kSlackNs >= dueAt; }
    static constexpr std::int64_t kSlackNs = 1000;

private:
    struct Call {
        Ref<Behaviour> owner;
        const Behaviour* ownerKey;
        std::string name;
        std::int64_t dueNs;
        std::int64_t periodNs; // < 0 once
        std::uint64_t order;
        std::uint64_t madeInFrame; // a call never runs in the frame that made it
        bool cancelled = false;
    };
    struct Running {
        std::uint64_t id;
        Ref<Behaviour> owner;
        const Behaviour* ownerKey;
        Sequence::Handle handle;
        bool stopped = false;
    };

    bool resume(Running& r);

    const Clock& clock_;
    std::vector<Call> calls_;
    std::vector<Running> sequences_;
    std::uint64_t nextOrder_ = 1;
    std::uint64_t nextId_ = 1;
    int running_ = 0;
};

} // namespace engine
