/*
 * Advances a clip by game or real time multiplied by speed, wraps at its length and poses the
 * transform. A length of zero or less is skipped, as fmod needs a nonzero divisor.
 */
#include "engine/anim/Animator.h"

#include "engine/core/SceneObject.h"

#include <cmath>

namespace engine {

void Animator::tick(double gameDelta, double realDelta) {
    if (!isActiveAndEnabled() || clip.length <= 0) return;
    time_ = std::fmod(time_ + static_cast<float>((realTime ? realDelta : gameDelta) * speed), clip.length);
    Transform& tr = object().transform();
    if (!clip.position.empty()) tr.localPosition = clip.positionAt(time_);
    if (!clip.rotation.empty()) tr.localRotation = clip.rotationAt(time_);
    if (!clip.scale.empty()) tr.localScale = clip.scaleAt(time_);
}

} // namespace engine
