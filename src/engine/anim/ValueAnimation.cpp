/*
 * Maps elapsed time to a loop number and a position within that loop, then eases it into the
 * UiRect's scale and alpha. restart() resets the clock and shows the start values; tick does the
 * rest until the loops run out.
 */
#include "engine/anim/ValueAnimation.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UiRect.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
float eased(ValueAnimation::Ease e, float t) {
    switch (e) {
    case ValueAnimation::Ease::Linear: return t;
    case ValueAnimation::Ease::InOutSine: return 0.5f - 0.5f * std::cos(t * 3.14159265f);
    case ValueAnimation::Ease::OutBack: {
        const float c1 = 1.70158f, c3 = c1 + 1;
        const float u = t - 1;
        // Overshoots before settling: t = 0.5 already gives about 1.09.
        return 1 + c3 * u * u * u + c1 * u * u;
    }
    }
    return t;
}
} // namespace

void ValueAnimation::restart() {
    elapsed_ = 0;
    playing_ = true;
    apply(0);
}

void ValueAnimation::wake() {
    if (autoPlay) restart();
}

void ValueAnimation::apply(float t) {
    auto* rect = object().get<UiRect>();
    if (!rect) return;
    const float k = eased(ease, t);
    rect->scale = fromScale + (toScale - fromScale) * k;
    // Clamped because the overshoot could push opacity outside 0 to 1.
    rect->alpha = std::clamp(fromAlpha + (toAlpha - fromAlpha) * k, 0.0f, 1.0f);
}

void ValueAnimation::tick(double gameDelta, double realDelta) {
    if (!playing_ || !object().activeInHierarchy()) return;
    elapsed_ += static_cast<float>(realTime ? realDelta : gameDelta);
    const float d = duration > 0 ? duration : 1e-6f;
    const int loop = static_cast<int>(elapsed_ / d);
    if (loops >= 0 && loop >= loops) {
        playing_ = false;
        // The resting end depends on the last loop's direction: with yoyo, 2 loops finish at the
        // from values and 3 at the to values.
        const bool backwards = yoyo && (loops % 2 == 0);
        apply(backwards ? 0.0f : 1.0f);
        return;
    }
    float t = std::fmod(elapsed_, d) / d;
    if (yoyo && loop % 2 == 1) t = 1 - t;
    apply(t);
}

} // namespace engine
