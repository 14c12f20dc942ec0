#pragma once
// Plays named clips on its object's transform, in game time.

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"

#include <string_view>
#include <vector>

namespace engine {

class Animation : public Component {
public:
    std::vector<AnimationClip> clips;
    bool playAutomatically = false; // plays the first clip when it wakes

    // Starts the named clip from its beginning; false when there is none.
    bool play(std::string_view clip);
    bool play(); // the first clip
    void stop();
    bool isPlaying() const { return current_ >= 0; }
    float time() const { return time_; }

    void wake() override;
    bool wantsTick() const override { return true; }
    void tick(double gameDelta, double realDelta) override;

private:
    void apply(const AnimationClip& clip, float t);
    int current_ = -1;
    float time_ = 0;
};

} // namespace engine
