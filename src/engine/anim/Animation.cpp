/*
 * Steps one current clip forward in game time and writes its sampled tracks to the object's
 * transform. current_ is an index into clips, with -1 for none, so clips must not be shortened
 * while one plays.
 */
#include "engine/anim/Animation.h"

#include "engine/core/SceneObject.h"

#include <cmath>

namespace engine {

bool Animation::play(std::string_view name) {
    for (std::size_t i = 0; i < clips.size(); ++i) {
        if (clips[i].name != name) continue;
        current_ = static_cast<int>(i);
        time_ = 0;
        // Shows the first pose at once instead of waiting for the next tick.
        apply(clips[i], 0);
        return true;
    }
    return false;
}

bool Animation::play() { return !clips.empty() && play(clips.front().name); }

// Leaves the transform in its last pose.
void Animation::stop() { current_ = -1; }

void Animation::wake() {
    if (playAutomatically) play();
}

void Animation::apply(const AnimationClip& clip, float t) {
    Transform& tr = object().transform();
    if (!clip.position.empty()) tr.localPosition = clip.positionAt(t);
    if (!clip.rotation.empty()) tr.localRotation = clip.rotationAt(t);
    if (!clip.scale.empty()) tr.localScale = clip.scaleAt(t);
}

void Animation::tick(double gameDelta, double) {
    if (current_ < 0 || !isActiveAndEnabled()) return;
    const AnimationClip& clip = clips[static_cast<std::size_t>(current_)];
    time_ += static_cast<float>(gameDelta);
    if (clip.loop && clip.length > 0) {
        apply(clip, std::fmod(time_, clip.length));
    } else if (time_ >= clip.length) {
        // Lands exactly on the end pose even when the last step overshoots it.
        apply(clip, clip.length);
        current_ = -1;
    } else {
        apply(clip, time_);
    }
}

} // namespace engine
