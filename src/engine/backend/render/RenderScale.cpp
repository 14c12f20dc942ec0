#include "engine/backend/render/RenderScale.h"

#include <algorithm>
#include <cmath>

namespace engine::backend {
namespace {

int toPercent(float scale) {
    // On 5 % steps, within 50 % and 100 %.
    const int p = static_cast<int>(std::lround(std::clamp(scale, 0.5f, 1.0f) * 20.0f)) * 5;
    return std::clamp(p, 50, 100);
}

// A stall longer than this (a scene load, a hidden page) says nothing of
// what drawing costs.
constexpr std::int64_t kStallNs = 250'000'000;

} // namespace

RenderScale::RenderScale(std::int64_t periodNs) : lateNs_(periodNs + periodNs / 4) {}

void RenderScale::setBounds(float lo, float hi) {
    lo_ = toPercent(std::min(lo, hi));
    hi_ = toPercent(std::max(lo, hi));
    if (!fixed_) moveTo(std::clamp(percent_, lo_, hi_));
}

void RenderScale::fix(float scale) {
    fixed_ = scale > 0.0f;
    if (fixed_) percent_ = toPercent(scale);
    else moveTo(std::clamp(percent_, lo_, hi_));
}

void RenderScale::moveTo(int percent) {
    if (percent == percent_) return;
    percent_ = percent;
    seen_ = late_ = onTime_ = 0;
    windowNs_ = 0;
}

bool RenderScale::frame(std::int64_t intervalNs) {
    if (fixed_ || intervalNs <= 0 || intervalNs >= kStallNs) return false;
    const bool late = intervalNs > lateNs_;
    ++seen_;
    windowNs_ += intervalNs;
    if (late) ++late_;
    onTime_ = late ? 0 : onTime_ + 1;

    // Half a second of frames at a time: a slow device steps as soon as a
    // fast one, in time if not in frames.
    if (windowNs_ >= kWindowNs && seen_ >= kLeastWindowFrames) {
        const bool slow = late_ * 4 >= seen_;
        seen_ = late_ = 0;
        windowNs_ = 0;
        if (windowsSinceStepUp_ >= 0) ++windowsSinceStepUp_;
        if (slow && percent_ > lo_) {
            // A step up that did not hold: that scale waits twice as long
            // as it did before it is tried again.
            if (windowsSinceStepUp_ >= 0 && windowsSinceStepUp_ <= 2) {
                failedWait_ = percent_ == failedAt_ ? std::min(failedWait_ * 2, kLongestWaitUp) : 2 * kFirstWaitUp;
                failedAt_ = percent_;
            }
            windowsSinceStepUp_ = -1;
            moveTo(std::max(lo_, percent_ - kStepDown));
            return true;
        }
    }
    const int up = std::min(hi_, percent_ + kStepUp);
    if (percent_ < hi_ && onTime_ >= (up == failedAt_ ? failedWait_ : kFirstWaitUp)) {
        windowsSinceStepUp_ = 0;
        moveTo(up);
        return true;
    }
    return false;
}

} // namespace engine::backend
