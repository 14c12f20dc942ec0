// The 3D view's scale against sequences of frame times, on a hand-driven
// clock: a run of late frames steps it down at once, a long run on time
// steps it up slowly, within the bounds, and a step up that did not hold
// waits longer before it is tried again.

#include "engine/backend/render/RenderScale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::backend::RenderScale;

constexpr std::int64_t kMs = 1'000'000;
constexpr std::int64_t kOnTime = 16'666'667, kLate = 33'333'333;

struct Frames {
    int frames;
    std::int64_t interval;
};

// Feeds the runs and gives the scale after each.
std::vector<float> play(RenderScale& s, const std::vector<Frames>& runs) {
    std::vector<float> after;
    for (const Frames& r : runs) {
        for (int i = 0; i < r.frames; ++i) s.frame(r.interval);
        after.push_back(s.scale());
    }
    return after;
}

TEST(RenderScale, FollowsTheFrameTimeWithinItsBounds) {
    struct Case {
        std::string what;
        float lo, hi;
        std::vector<Frames> runs;
        std::vector<float> expected; // the scale after each run
    };
    const Case cases[] = {
        {"on time, it stays whole", 0.5f, 1.0f, {{600, kOnTime}}, {1.0f}},
        {"20 ms is still on time (within 1.25 periods)", 0.5f, 1.0f, {{300, 20 * kMs}}, {1.0f}},
        {"at 30 Hz: a step each half second (16 frames) down to the bound", 0.5f, 1.0f,
         {{15, kLate}, {1, kLate}, {16, kLate}, {48, kLate}, {300, kLate}}, {1.0f, 0.9f, 0.8f, 0.5f, 0.5f}},
        {"one frame in ten late is not enough", 0.5f, 1.0f,
         {{1, kLate}, {9, kOnTime}, {1, kLate}, {9, kOnTime}, {1, kLate}, {9, kOnTime}, {1, kLate}, {9, kOnTime}},
         {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}},
        {"one in four is, once half a second has passed", 0.5f, 1.0f,
         {{15, kOnTime}, {5, kLate}, {3, kOnTime}, {1, kLate}},
         {1.0f, 1.0f, 1.0f, 0.9f}},
        {"after three seconds on time a small step up, and the next three seconds later", 0.5f, 1.0f,
         {{150, kLate}, {179, kOnTime}, {1, kOnTime}, {180, kOnTime}}, {0.5f, 0.5f, 0.55f, 0.6f}},
        {"one late frame restarts the wait", 0.5f, 1.0f,
         {{150, kLate}, {170, kOnTime}, {1, kLate}, {170, kOnTime}, {10, kOnTime}}, {0.5f, 0.5f, 0.5f, 0.5f, 0.55f}},
        {"Low's bounds: never above 0.7, never below 0.5", 0.5f, 0.7f,
         {{10, kOnTime}, {3000, kOnTime}, {600, kLate}}, {0.7f, 0.7f, 0.5f}},
        {"High's: never below 0.75", 0.75f, 1.0f, {{600, kLate}}, {0.75f}},
        {"stalls (a load, a hidden page; the loop counts them as 250 ms) say nothing", 0.5f, 1.0f,
         {{120, 400 * kMs}, {120, 250 * kMs}}, {1.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        RenderScale s;
        s.setBounds(c.lo, c.hi);
        EXPECT_EQ(play(s, c.runs), c.expected) << c.what;
    }
}

TEST(RenderScale, AStepUpThatDidNotHoldWaitsTwiceAsLong) {
    RenderScale s;
    play(s, {{150, kLate}, {180, kOnTime}}); // 0.5 -> 0.55
    ASSERT_FLOAT_EQ(s.scale(), 0.55f);
    // Too slow at 0.55: straight back down to the bound.
    play(s, {{30, kLate}});
    ASSERT_FLOAT_EQ(s.scale(), 0.5f);
    // 0.55 again only after six seconds on time, not three.
    EXPECT_EQ(play(s, {{180, kOnTime}, {179, kOnTime}, {1, kOnTime}}), (std::vector<float>{0.5f, 0.5f, 0.55f}));
    // Failing again there doubles the wait again (twelve seconds).
    play(s, {{30, kLate}});
    ASSERT_FLOAT_EQ(s.scale(), 0.5f);
    EXPECT_EQ(play(s, {{719, kOnTime}, {1, kOnTime}}), (std::vector<float>{0.5f, 0.55f}));
    // A step up that holds past two windows does not count against its scale.
    EXPECT_EQ(play(s, {{180, kOnTime}}), (std::vector<float>{0.6f}));
}

TEST(RenderScale, BoundsAndAFixedScale) {
    RenderScale s;
    s.setBounds(0.5f, 0.7f);
    EXPECT_FLOAT_EQ(s.scale(), 0.7f) << "a new bound moves the scale inside";
    s.setBounds(0.75f, 1.0f);
    EXPECT_FLOAT_EQ(s.scale(), 0.75f);
    // --render-scale: on 0.05 steps, held whatever the frames take, over the bounds.
    s.fix(0.62f);
    EXPECT_FLOAT_EQ(s.scale(), 0.6f);
    EXPECT_EQ(play(s, {{600, kLate}, {3000, kOnTime}}), (std::vector<float>{0.6f, 0.6f}));
    s.fix(2.0f);
    EXPECT_FLOAT_EQ(s.scale(), 1.0f) << "never above the window's own pixels";
    s.fix(0.1f);
    EXPECT_FLOAT_EQ(s.scale(), 0.5f);
    // Let go, it comes back within the bounds and follows the frames again.
    s.fix(0.0f);
    EXPECT_FLOAT_EQ(s.scale(), 0.75f);
    EXPECT_EQ(play(s, {{180, kOnTime}}), (std::vector<float>{0.8f}));
}

} // namespace
