#pragma once
// A prepared animation of an interface element: it moves the element's
// scale and opacity from one value to another over a duration, optionally
// back and forth. restart() plays it from the beginning; pause() holds it.

#include "engine/core/Component.h"

namespace engine {

class ValueAnimation : public Component {
public:
    enum class Ease { Linear, OutBack, InOutSine };

    float duration = 0.5f;
    float fromScale = 1, toScale = 1;
    float fromAlpha = 1, toAlpha = 1;
    int loops = 1;          // -1 forever
    bool yoyo = false;      // every second loop runs backwards
    bool realTime = true;   // interface animations ignore the time scale
    bool autoPlay = false;  // restarts when it wakes
    Ease ease = Ease::OutBack;

    void restart();
    void pause() { playing_ = false; }
    bool isPlaying() const { return playing_; }
    float elapsed() const { return elapsed_; }

    void wake() override;
    bool wantsTick() const override { return true; }
    void tick(double gameDelta, double realDelta) override;

private:
    void apply(float t);
    bool playing_ = false;
    float elapsed_ = 0;
};

} // namespace engine
