#include "drive/EngineNote.h"

#include <algorithm>
#include <cmath>

namespace drive {
namespace {

constexpr float upAt[EngineNote::forwardGears - 1] = {0.36f, 0.68f};
constexpr float downAt[EngineNote::forwardGears - 1] = {0.28f, 0.58f};
constexpr float launchRev = 900;     // rpm above the wheels with the pedal down at a standstill
constexpr float riseRate = 5000;     // rpm per second
constexpr float fallRate = 2600;
constexpr float shiftFallRate = 16000; // the drop of an up-shift takes about a tenth of a second
constexpr float shiftTime = 0.15f;     // the gearbox cuts the load this long
constexpr float loadTime = 0.08f;      // seconds for the load to follow the pedal

float approach(float value, float target, float step) {
    return value < target ? std::min(value + step, target) : std::max(value - step, target);
}

} // namespace

float EngineNote::wheelRpm(int gear, float share) {
    // Each gear reaches shiftRpm where the next one takes over; the top gear
    // at the top speed, and reverse at its own.
    const float leaveAt = gear < 0 ? 1.0f : gear < forwardGears ? upAt[gear - 1] : 1.0f;
    return share / leaveAt * shiftRpm;
}

void EngineNote::reset() { *this = EngineNote{}; }

void EngineNote::update(const Input& in) {
    const float dt = std::max(0.0f, in.dt);
    shifted_ = false;
    sinceShift_ += dt;
    const float share = in.topSpeedKmh > 0 ? std::min(std::abs(in.speedKmh) / in.topSpeedKmh, 1.2f) : 0.0f;

    if (in.reverse) {
        gear_ = -1;
    } else {
        if (gear_ < 1) gear_ = 1;
        const int before = gear_;
        while (gear_ < forwardGears && share >= upAt[gear_ - 1]) ++gear_;
        while (gear_ > 1 && share < downAt[gear_ - 2]) --gear_;
        if (gear_ != before && in.running) {
            shifted_ = true;
            sinceShift_ = 0;
        }
    }

    // The pedal pushing the way the gear drives: in R the pedal's throttle is
    // negative. A pedal against the car's travel is a brake, not a load.
    const float pedal = in.running ? std::clamp(in.reverse ? -in.throttle : in.throttle, 0.0f, 1.0f) : 0.0f;
    const bool shifting = sinceShift_ < shiftTime;
    const float wantLoad = shifting ? 0.0f : pedal * (1.0f - std::clamp(in.brake, 0.0f, 1.0f));
    load_ += (wantLoad - load_) * std::min(1.0f, dt / loadTime);

    float target = std::max(idleRpm, wheelRpm(gear_, share));
    if (in.running && pedal > 0) target = std::max(target, idleRpm + launchRev * pedal);
    target = std::min(target, maxRpm);
    const float rate = target > rpm_ ? riseRate : shifting ? shiftFallRate : fallRate;
    rpm_ = approach(rpm_, target, rate * dt);
}

float EngineNote::loudness() const {
    const float revs = std::clamp((rpm_ - idleRpm) / (shiftRpm - idleRpm), 0.0f, 1.0f);
    return std::clamp(0.35f + 0.4f * load_ + 0.25f * revs, 0.0f, 1.0f);
}

} // namespace drive
