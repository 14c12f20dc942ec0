#pragma once
// Timed sequences: coroutines that wait between their steps.
//
//   Sequence blink() {
//       for (;;) { lamp->setActive(true); co_await seconds(0.5); lamp->setActive(false); co_await seconds(0.5); }
//   }
//   auto handle = startSequence(blink());   // runs up to the first wait at once
//   stopSequence(handle);
//
// A sequence belongs to the behaviour that started it and ends with it.
// A failure inside a sequence ends that sequence only.

#include <coroutine>
#include <cstdint>
#include <utility>

namespace engine {

enum class WaitClock { GameTime, RealTime, NextFrame };

class Sequence {
public:
    struct promise_type {
        WaitClock clock = WaitClock::NextFrame;
        std::int64_t dueNs = 0;
        std::uint64_t suspendedFrame = 0;
        bool failed = false;

        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&&) = delete;
    ~Sequence() {
        if (handle_) handle_.destroy();
    }
    Handle release() { return std::exchange(handle_, {}); }

private:
    explicit Sequence(Handle h) : handle_(h) {}
    Handle handle_;
};

// Identifies a running sequence; empty when none.
struct SequenceHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(SequenceHandle, SequenceHandle) = default;
};

class Wait {
public:
    Wait(WaitClock clock, double seconds) : clock_(clock), seconds_(seconds) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}

private:
    WaitClock clock_;
    double seconds_;
};

// Waits this many seconds of game time (stands still at time scale 0).
inline Wait seconds(double s) { return Wait(WaitClock::GameTime, s); }
// Waits this many seconds of real time, whatever the time scale.
inline Wait realSeconds(double s) { return Wait(WaitClock::RealTime, s); }
// Waits until the next frame.
inline Wait nextFrame() { return Wait(WaitClock::NextFrame, 0); }

} // namespace engine
