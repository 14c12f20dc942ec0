#pragma once
// The parking sensors of a drivable car, on the car next to drive::Car:
// three sectors at the front bumper and three at the rear (left, middle,
// right), each a box the sector's width and the body's height (from above
// kerb stones to the roof) swept out from the body for what solid thing
// lies within 1.5 m. The sweeps only ask the physics world: the
// car's collisions never hear them.
//
// In R the rear sectors beep, in D the front ones: the nearer the nearest,
// the shorter the gap between beeps, from a second at 1.5 m to a steady tone
// under 0.3 m. The beeps are effects (silent unless "sfx" is 1), keep quiet
// when "SensorBeepsOff" is 1, stop while the game stands still (the pause
// panel's slow time) and once the level is over. The HUD's arcs read the
// same sectors (SensorArcs).

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <array>
#include <functional>

namespace engine {
class AudioSource;
class Slider;
} // namespace engine

namespace content::gameplay {

class ParkingSensors : public engine::Behaviour {
public:
    ParkingSensors() { answerAs("ParkingSensors"); }

    static constexpr float range = 1.5f;      // nothing nearer: clear
    static constexpr float steadyBelow = 0.3f; // a steady tone under this
    static constexpr float slowestBeep = 1.0f; // seconds between beeps at the range
    static constexpr float fastestBeep = 0.15f; // just before the tone
    static constexpr float beepVolume = 0.35f;
    enum Side { front = 0, rear = 1 };

    engine::Ref<engine::AudioSource> beep, tone;
    engine::Ref<engine::Slider> gearSlider; // 0 D, 1 R
    std::function<bool()> levelOver;

    // Seconds between beeps for something this near: 0 for the steady tone,
    // -1 when it is out of range.
    static float intervalFor(float gap);

    // Metres from the bumper to the nearest solid thing in one sector
    // (0 left, 1 middle, 2 right, as the driver sees them), or `range` and
    // more when clear; and the nearest of a side's three.
    float gap(Side side, int sector) const { return gaps_[side][static_cast<std::size_t>(sector)]; }
    float nearest(Side side) const;
    // The gap between beeps the car sounds now: 0 the steady tone, -1 silent.
    float beeping() const { return beeping_; }

    void update() override;
    void onActiveChanged() override;

private:
    void measure();
    void silence();

    std::array<std::array<float, 3>, 2> gaps_{{{range * 2, range * 2, range * 2}, {range * 2, range * 2, range * 2}}};
    float beeping_ = -1;
    double sinceBeep_ = 1e9; // game seconds
};

} // namespace content::gameplay
