/*
 * Grades the car's state as a squeal from 0 to 1 in target(), which keeps no state, and lets
 * update() ease level_ toward it.
 */
#include "drive/TyreSqueal.h"

#include <algorithm>
#include <cmath>

namespace drive {
namespace {

constexpr float pullFrom = 3.5f;  // m/s2: below this the tyres hold quietly
constexpr float pullFull = 7.0f;
constexpr float cornerFromKmh = 8;
constexpr float brakeFromKmh = 12;
constexpr float riseTime = 0.1f;
constexpr float fallTime = 0.2f;

float ramp(float x, float from, float to) { return std::clamp((x - from) / (to - from), 0.0f, 1.0f); }

} // namespace

float TyreSqueal::target(const Input& in) {
    const float speed = std::abs(in.speedKmh);
    // Both ramps must open: a pull of 5.25 at 12 km/h gives 0.5 * 0.5 = 0.25.
    const float cornering = ramp(std::abs(in.sidewaysPull), pullFrom, pullFull) * ramp(speed, cornerFromKmh, cornerFromKmh + 8);
    const float braking = ramp(in.braking, 0.5f, 1.0f) * ramp(speed, brakeFromKmh, brakeFromKmh + 10) * 0.8f;
    return std::max(cornering, braking);
}

void TyreSqueal::update(const Input& in) {
    const float want = target(in);
    const float dt = std::max(0.0f, in.dt);
    const float time = want > level_ ? riseTime : fallTime;
    // The cap stops a long frame from overshooting; a rising step of 0.05 s closes half the gap.
    level_ += (want - level_) * std::min(1.0f, dt / time);
}

} // namespace drive
