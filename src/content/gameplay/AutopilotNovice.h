#pragma once
// The novice's hands (Autopilot::driveAsNovice): what a new player does with
// the same fingers on the same buttons. The autopilot plans as it always
// does; the novice acts on each plan a reaction time late, aims a little off
// (a slowly wandering error on the steering), drives slower, and works the
// steering buttons in short presses and the pedals in holds rather than
// frame by frame. Seeded, so a run can be played again exactly.
// Internal to the autopilot.

#include "content/gameplay/Autopilot.h"

#include <cstdint>
#include <deque>

namespace content {

struct Autopilot::Novice {
    // One run's hands: the reaction time and the pace are drawn once from
    // the seed (people differ), the rest frame by frame.
    Novice(std::uint32_t seed, int level);

    // How fast, as a share of the driving line's pace, this novice dares go.
    float pace() const { return pace_; }
    float reactionSeconds() const { return reaction_; }

    // Takes this frame's plan (at real time `now`) and answers what the
    // hands do: the plan of a reaction time ago, with the aim's error on
    // the steering and the pedals held for at least a moment. A second call
    // in the same frame replaces that frame's plan.
    Wish act(const Wish& planned, double now);

    // The steering buttons: which one to hold (-1 left, 0 none, 1 right),
    // given where the front wheels are (`now`, -1 .. 1 of the lock), where
    // they should be, and how fast a held button turns them (shares of the
    // lock a second of real time). A press, once made, is held for its
    // length; a release lasts a moment too. Hands keep real time, also
    // when the game runs in slow motion.
    int steerButton(float now, float wanted, float lockPerSecond, float realDt);

    // The parts of the novice, in seconds and shares of full lock.
    static constexpr float reactionMean = 0.25f;    // ± reactionSpread, per run
    static constexpr float reactionSpread = 0.05f;
    static constexpr float paceLow = 0.6f, paceHigh = 0.75f;
    static constexpr float aimError = 0.18f;         // typical steering error
    static constexpr float aimWander = 1.0f;         // seconds the error takes to change
    static constexpr float pressShortest = 0.12f;    // a tap on a steering button
    static constexpr float pressLongest = 0.7f;      // then the hand thinks again
    static constexpr float releaseShortest = 0.1f;   // between two presses
    static constexpr float releaseLongest = 0.25f;
    static constexpr float steerDeadBand = 0.1f;     // smaller corrections are left undone
    static constexpr float pedalShortest = 0.2f;     // a pedal is held, or left, this long at least

private:
    float uniform();        // [0, 1)
    float between(float lo, float hi) { return lo + (hi - lo) * uniform(); }
    float gaussian();

    struct Planned {
        double at;
        Wish wish;
    };
    std::uint64_t state_;
    float reaction_;
    float pace_;
    std::deque<Planned> plans_;
    double lastTime_ = -1;
    float aim_ = 0;         // the wandering steering error
    // The steering buttons' current press (or release) and what is left of it.
    int side_ = 0;
    float sideLeft_ = 0;
    // The pedals' current holds.
    bool throttleOn_ = false, brakeOn_ = false;
    float throttleFor_ = 1e9f, brakeFor_ = 1e9f;
};

} // namespace content
