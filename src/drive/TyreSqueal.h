#pragma once
// How loudly the tyres squeal, from what the car does: cornering hard at
// speed (the sideways pull, speed times turn rate, past about a third of a
// g) and braking hard from more than a crawl. level() rises in a tenth of a
// second and dies away in a fifth, so a short twitch of the wheel is no squeal.

namespace drive {

class TyreSqueal {
public:
    struct Input {
        float dt = 0;
        float speedKmh = 0;      // either way
        float sidewaysPull = 0;  // m/s2: forward speed times the turn rate
        float braking = 0;       // 0 .. 1: the brake, or the pedal against the travel
    };

    void update(const Input& in);
    void reset() { level_ = 0; }

    // 0 silent .. 1 full squeal.
    float level() const { return level_; }
    // The squeal's loop rises a little as it grows.
    float pitch() const { return 0.92f + 0.16f * level_; }

    // What the level heads for in this state, before smoothing.
    static float target(const Input& in);

private:
    float level_ = 0;
};

} // namespace drive
