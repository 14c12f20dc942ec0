/*
 * Samples keyframe tracks, blending positions and scales linearly and rotations by slerp. Outside
 * the keyed range the nearest end key holds.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

namespace engine {
namespace {

template <typename T, typename Mix>
T sample(const std::vector<AnimationClip::Key<T>>& keys, float t, Mix mix) {
    // Needs at least one key, sorted by time; callers check for empty tracks first.
    if (keys.size() == 1 || t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // Finds the first key later than t. With keys at 0 and 2, t = 0.5 gives a blend of 0.25.
    auto hi = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const auto& k) { return v < k.time; });
    auto lo = hi - 1;
    const float span = hi->time - lo->time;
    return mix(lo->value, hi->value, span > 0 ? (t - lo->time) / span : 1.0f);
}

} // namespace

glm::vec3 AnimationClip::positionAt(float t) const {
    return sample(position, t, [](glm::vec3 a, glm::vec3 b, float k) { return glm::mix(a, b, k); });
}
glm::quat AnimationClip::rotationAt(float t) const {
    return sample(rotation, t, [](glm::quat a, glm::quat b, float k) { return glm::slerp(a, b, k); });
}
glm::vec3 AnimationClip::scaleAt(float t) const {
    return sample(scale, t, [](glm::vec3 a, glm::vec3 b, float k) { return glm::mix(a, b, k); });
}

} // namespace engine
