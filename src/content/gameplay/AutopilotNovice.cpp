#include "content/gameplay/AutopilotNovice.h"

#include <algorithm>
#include <cmath>

namespace content {
namespace {

// splitmix64: small, and the same numbers on every machine and library
// (the standard distributions are not).
std::uint64_t next(std::uint64_t& s) {
    std::uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

} // namespace

Autopilot::Novice::Novice(std::uint32_t seed, int level)
    : state_((static_cast<std::uint64_t>(seed) << 32) ^ static_cast<std::uint32_t>(level)) {
    next(state_);
    reaction_ = between(reactionMean - reactionSpread, reactionMean + reactionSpread);
    pace_ = between(paceLow, paceHigh);
    aim_ = aimError * gaussian();
}

float Autopilot::Novice::uniform() { return static_cast<float>(next(state_) >> 40) / static_cast<float>(1 << 24); }

float Autopilot::Novice::gaussian() {
    // Box-Muller, written out for the same reason.
    const float u = std::max(uniform(), 1e-7f);
    const float v = uniform();
    return std::sqrt(-2.0f * std::log(u)) * std::cos(6.2831853f * v);
}

Autopilot::Wish Autopilot::Novice::act(const Wish& planned, double now) {
    if (!plans_.empty() && now == lastTime_) {
        plans_.back().wish = planned;
    } else {
        const float dt = lastTime_ < 0 ? 0.0f : static_cast<float>(now - lastTime_);
        lastTime_ = now;
        plans_.push_back(Planned{now, planned});
        // The aim's error wanders: it drifts back towards nothing and is
        // pushed about again, about aimError on the whole.
        if (dt > 0) {
            aim_ += -aim_ * dt / aimWander + aimError * std::sqrt(2.0f * dt / aimWander) * gaussian();
            throttleFor_ += dt;
            brakeFor_ += dt;
        }
    }
    // What was planned a reaction time ago is what the hands do now; before
    // the first plan is that old they do nothing.
    const double seen = now - reaction_ + 1e-6;
    while (plans_.size() > 1 && plans_[1].at <= seen) plans_.pop_front();
    Wish w;
    if (plans_.front().at <= seen) w = plans_.front().wish;
    w.steering = std::clamp(w.steering + aim_, -1.0f, 1.0f);

    // The brake is stepped on at once; the accelerator is held, and left,
    // for a moment at least, and never with the brake.
    const bool brake = w.brake > 0.05f;
    if (brake != brakeOn_) {
        brakeOn_ = brake;
        brakeFor_ = 0;
    }
    const bool throttle = w.throttle != 0 && !brakeOn_;
    if (brakeOn_) {
        if (throttleOn_) throttleFor_ = 0;
        throttleOn_ = false;
    } else if (throttle != throttleOn_ && throttleFor_ >= pedalShortest) {
        throttleOn_ = throttle;
        throttleFor_ = 0;
    }
    const float direction = w.throttle < 0 ? -1.0f : 1.0f;
    w.throttle = throttleOn_ ? direction * std::max(std::abs(w.throttle), 0.35f) : 0.0f;
    w.brake = brakeOn_ ? std::max(w.brake, 0.5f) : 0.0f;
    return w;
}

int Autopilot::Novice::steerButton(float now, float wanted, float lockPerSecond, float realDt) {
    sideLeft_ -= realDt;
    if (sideLeft_ > 0) return side_;
    const float rate = std::max(lockPerSecond, 0.1f);
    const int want = std::abs(wanted) < steerDeadBand ? 0 : (wanted > 0 ? 1 : -1);
    const float reached = now * static_cast<float>(want); // how far the wheels are turned the way wanted
    if (want != 0 && (reached < std::abs(wanted) - steerDeadBand * 0.5f || std::abs(wanted) > 0.9f)) {
        // Short of the turn wanted (or turning the other way), or a full
        // turn: press towards it for about as long as it takes.
        const float needed = std::abs(wanted - now) / rate;
        side_ = want;
        sideLeft_ = std::clamp(needed * between(0.6f, 1.6f), pressShortest, pressLongest);
    } else if (want != 0) {
        // Turned far enough: let go a moment, and the wheels come back a little.
        side_ = 0;
        sideLeft_ = std::clamp((reached - std::abs(wanted)) / rate * between(0.8f, 1.4f), releaseShortest,
                               releaseLongest);
    } else {
        // Straight on: let go, and the wheels come back.
        side_ = 0;
        sideLeft_ = between(releaseShortest, releaseLongest);
    }
    return side_;
}

} // namespace content
