/*
 * Checks calls deferred by name and sequences, which are coroutines that wait for game time, real
 * time or the next frame. The fixture puts one behaviour in a scene; tests schedule work on it,
 * step the clock at 60 frames a second, and look just before and just after the work is due. Both
 * kinds of work belong to the behaviour and end with it. The last test drives a clock on its own.
 */
#include "support/EngineFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"

#include <string>
#include <vector>

namespace {

using engine::nextFrame;
using engine::realSeconds;
using engine::seconds;
using engine::Sequence;
using engine::SequenceHandle;

class Timed : public engine::Behaviour {
public:
    Timed() {
        // This name turns up in the error for an unknown call, beside the name that was asked for.
        answerAs("Timed");
        // Keeps the frame number rather than a count, so a test can tell in which frame the call
        // ran.
        answer("failfunc", [this] { calls.push_back(engine::Time::frameCount()); });
        answer("tick", [this] { ++ticks; });
    }
    std::vector<std::uint64_t> calls;
    int ticks = 0;
};

class SchedulingTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        load([this](engine::Scene& s) { timed = &s.create("T").add<Timed>(); });
    }
    // Owned by the scene, so it must not be used once its object was destroyed and the frame has
    // ended.
    Timed* timed = nullptr;
};

TEST_F(SchedulingTest, DeferredCallRunsAfterItsDelayInGameTime) {
    struct Case {
        double scale;
        double delay;
        int framesBefore; // frames that must pass without the call
    };
    // At 60 Hz, 2 s is 120 frames; at 0.001 it is 120,000.
    for (const Case c : {Case{1.0, 2.0, 119}, Case{0.001, 2.0, 119'999}, Case{1.0, 0.5, 29}}) {
        // The cases share one behaviour. In the last, 0.5 s is 30 frames, so 29 must pass in
        // silence and the next one makes the call.
        timed->calls.clear();
        engine::Time::setTimeScale(c.scale);
        timed->invoke("failfunc", c.delay);
        clock->frames(c.framesBefore);
        EXPECT_TRUE(timed->calls.empty()) << "scale " << c.scale;
        clock->frames(1);
        EXPECT_EQ(timed->calls.size(), 1u) << "scale " << c.scale << " delay " << c.delay;
    }
}

TEST_F(SchedulingTest, TimeScaleZeroHoldsDeferredCalls) {
    engine::Time::setTimeScale(0);
    timed->invoke("failfunc", 0.5);
    clock->frames(600);
    EXPECT_TRUE(timed->calls.empty());
    engine::Time::setTimeScale(1);
    // The wait was held, not lost: none of the 600 frames counted towards it, so the full 30 are
    // still needed.
    clock->frames(30);
    EXPECT_EQ(timed->calls.size(), 1u);
}

TEST_F(SchedulingTest, RepeatingCallsAndCancelByName) {
    timed->invokeRepeating("tick", 0.1, 0.25);
    // The fifth call falls exactly at the end of the run, 0.1 + 4 × 0.25 = 1.1 s, and has to be
    // included.
    clock->runGame(1.1);
    EXPECT_EQ(timed->ticks, 5); // 0.1, 0.35, 0.6, 0.85, 1.1
    EXPECT_TRUE(timed->isInvoking("tick"));
    timed->cancelInvoke("tick");
    clock->runGame(1.0);
    EXPECT_EQ(timed->ticks, 5);
    EXPECT_FALSE(timed->isInvoking("tick"));
}

TEST_F(SchedulingTest, ACallWithNoDelayRunsOnTheNextFrameEvenWhileTimeStands) {
    engine::Time::setTimeScale(0);
    timed->invoke("failfunc", 0);
    // Even with no delay the call is not made from inside invoke.
    EXPECT_TRUE(timed->calls.empty());
    const auto made = engine::Time::frameCount();
    clock->frames(1);
    ASSERT_EQ(timed->calls.size(), 1u);
    EXPECT_EQ(timed->calls[0], made + 1);
}

TEST_F(SchedulingTest, UnknownNameLogsAnErrorInsteadOfCrashing) {
    std::vector<std::string> errors;
    engine::Log::setSink([&](engine::LogLevel l, std::string_view m) {
        if (l == engine::LogLevel::Error) errors.emplace_back(m);
    });
    timed->invoke("no_such_thing", 0.1);
    clock->frames(10);
    // The sink refers to a local vector, so it is taken out before that vector goes.
    engine::Log::setSink({});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("no_such_thing"), std::string::npos);
    EXPECT_NE(errors[0].find("Timed"), std::string::npos);
}

TEST_F(SchedulingTest, CallsEndWithTheirBehaviour) {
    timed->invoke("failfunc", 0.5);
    engine::destroy(timed->object());
    // Runs well past the 30 frames the call needed, so it was dropped and is not just still
    // waiting.
    clock->frames(60);
    EXPECT_EQ(engine->scheduler().pendingCalls(), 0u);
}

// --- sequences ---

struct Steps {
    std::vector<std::string> log;
};

// The coroutine keeps a reference to the steps, not a copy, so they must live for as long as it
// can still be resumed.
Sequence waitsInGameTime(Steps& s) {
    s.log.push_back("begin");
    co_await seconds(0.5);
    s.log.push_back("after 0.5");
}

Sequence waitsInRealTime(Steps& s) {
    s.log.push_back("begin");
    co_await realSeconds(3);
    s.log.push_back("after 3 real");
}

TEST_F(SchedulingTest, FirstStepRunsAtOnceAndHalfASecondIsThirtyFramesAt60Hz) {
    Steps s;
    // Runs the body up to its first wait before returning, which is why "begin" is there without a
    // frame.
    timed->startSequence(waitsInGameTime(s));
    EXPECT_EQ(s.log, (std::vector<std::string>{"begin"}));
    clock->frames(29);
    EXPECT_EQ(s.log.size(), 1u);
    clock->frames(1);
    EXPECT_EQ(s.log.back(), "after 0.5");
}

TEST_F(SchedulingTest, RealTimeWaitsGoOnWhileGameTimeStands) {
    Steps game, real;
    engine::Time::setTimeScale(0);
    timed->startSequence(waitsInGameTime(game));
    timed->startSequence(waitsInRealTime(real));
    // 180 frames are the 3 s of real time; the half second of game time never passes at scale 0.
    clock->frames(180);
    EXPECT_EQ(real.log.back(), "after 3 real");
    EXPECT_EQ(game.log.size(), 1u);
}

// Takes the handle by reference, so stopping acts on the caller's own handle, which then tests as
// false.
Sequence stopsOther(SequenceHandle& victim, engine::Behaviour& owner, Steps& s) {
    co_await nextFrame();
    owner.stopSequence(victim);
    s.log.push_back("stopped it");
}

Sequence counts(Steps& s) {
    // Has no end of its own: it runs until it is stopped or its behaviour goes.
    for (int i = 0;; ++i) {
        s.log.push_back("count " + std::to_string(i));
        co_await nextFrame();
    }
}

TEST_F(SchedulingTest, OneSequenceCanStopAnotherFromInside) {
    Steps s;
    SequenceHandle counting = timed->startSequence(counts(s));
    timed->startSequence(stopsOther(counting, *timed, s));
    clock->frames(5);
    EXPECT_FALSE(counting);
    // The counter was started first and is resumed first, so it reaches "count 1" before the other
    // stops it. The four frames left add nothing.
    EXPECT_EQ(s.log, (std::vector<std::string>{"count 0", "count 1", "stopped it"}));
    EXPECT_EQ(engine->scheduler().runningSequences(), 0u);
}

Sequence fails(Steps& s) {
    s.log.push_back("before");
    // Waiting first makes the failure come up while a frame resumes the sequence, not inside
    // startSequence.
    co_await nextFrame();
    throw std::runtime_error("boom");
}

TEST_F(SchedulingTest, AFailureEndsOnlyThatSequenceAndSequencesEndWithTheirBehaviour) {
    Steps a, b;
    timed->startSequence(fails(a));
    SequenceHandle h = timed->startSequence(counts(b));
    clock->frames(3);
    EXPECT_TRUE(engine->scheduler().isRunning(h));
    EXPECT_EQ(a.log, (std::vector<std::string>{"before"}));
    engine::destroy(timed->object());
    clock->frames(2);
    EXPECT_EQ(engine->scheduler().runningSequences(), 0u);
}

TEST(Clock, SlowTimeScaleDoesNotRoundAway) {
    engine::Clock c;
    c.setTimeScale(0.001);
    // Each step is 16,666.667 ns of game time. Dropping the fraction every time would lose about
    // 40,000 ns over the run, or 4e-5 s, far outside the tolerance.
    for (int i = 0; i < 60'000; ++i) c.advance(16'666'667);
    EXPECT_NEAR(engine::Clock::toSeconds(c.gameNs()), 1.0, 1e-6);
}

} // namespace
