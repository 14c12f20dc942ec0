#pragma once
// Loops one clip on its object for as long as it is enabled: the idle
// motion of hand hints, turning coins, blinking lamps.

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"

namespace engine {

class Animator : public Component {
public:
    AnimationClip clip;
    float speed = 1.0f;
    bool realTime = false; // keeps moving while the game is paused

    float time() const { return time_; }
    bool wantsTick() const override { return true; }
    void tick(double gameDelta, double realDelta) override;

private:
    float time_ = 0;
};

} // namespace engine
