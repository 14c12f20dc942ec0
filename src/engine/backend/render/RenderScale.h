#pragma once
// The fraction of the window's pixels (each way) that the 3D view is drawn
// at, following the measured frame time: when a quarter or more of the
// frames of half a second come late it steps down, and after a long run of
// frames on time it tries one small step up. A step up that soon proves too slow is tried
// again only after twice as long, so the view does not flicker between two
// sizes. Always on 0.05 steps within the bounds the Graphics setting gives.

#include <cstdint>

namespace engine::backend {

class RenderScale {
public:
    // Frames are on time within 1.25 periods of `periodNs` (60 Hz).
    explicit RenderScale(std::int64_t periodNs = 16'666'667);

    // Keeps the scale within these (0.5..1); a scale outside moves to the
    // nearer bound.
    void setBounds(float lo, float hi);
    // Holds the scale at this value (`--render-scale`), whatever the frames
    // take; 0 lets it follow them again.
    void fix(float scale);
    // One drawn frame and the time since the one before; true when the
    // scale changed for the next.
    bool frame(std::int64_t intervalNs);
    float scale() const { return static_cast<float>(percent_) / 100.0f; }

    // Frames are judged half a second (and at least 8 frames) at a time.
    static constexpr std::int64_t kWindowNs = 500'000'000;
    static constexpr int kLeastWindowFrames = 8;
    // Frames on time in a row before a step up (3 s at 60 Hz), at first.
    static constexpr int kFirstWaitUp = 180;
    static constexpr int kLongestWaitUp = 1800;
    static constexpr int kStepDown = 10, kStepUp = 5; // percent

private:
    void moveTo(int percent);
    std::int64_t lateNs_;
    int lo_ = 50, hi_ = 100, percent_ = 100;
    bool fixed_ = false;
    int seen_ = 0, late_ = 0, onTime_ = 0;
    std::int64_t windowNs_ = 0;
    int windowsSinceStepUp_ = -1; // windows judged since the last step up; -1 none
    int failedAt_ = 0;      // the last scale a step up to did not hold
    int failedWait_ = 0;    // and the frames on time it waits for now
};

} // namespace engine::backend
