#include "game/gameplay/ParkScore.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace game;

namespace {
glm::vec3 along(float degrees) {
    const float r = glm::radians(degrees);
    return {std::sin(r), 0, std::cos(r)};
}
} // namespace

// Off the centre line counts across the bay only; the heading counts either
// way round (backed in is as straight as driven in), whatever the bay's turn.
TEST(ParkScore, MeasuresAcrossTheBayAndFoldsTheHeading) {
    struct Case { glm::vec3 car; float carYaw; glm::vec3 bay; float bayYaw; float off; float skew; } cases[] = {
        {{0, 0.5f, 31}, 0, {0, 0, 30}, 0, 0.0f, 0.0f},        // along the line: not off
        {{0.12f, 0, 30}, 2, {0, 0, 30}, 0, 0.12f, 2.0f},
        {{-0.3f, 0, 28}, 178, {0, 0, 30}, 0, 0.3f, 2.0f},    // backed in
        {{10, 0, 5.25f}, 93, {10, 0, 5}, 90, 0.25f, 3.0f},  // a bay turned 90: across is z
        {{0, 0, 0}, 45, {0, 0, 0}, 0, 0.0f, 45.0f},
        {{0, 0, 0}, 270, {0, 0, 0}, 0, 0.0f, 90.0f},
    };
    for (const Case& c : cases) {
        ParkFigures f;
        measurePark(f, c.car, along(c.carYaw), c.bay, along(c.bayYaw));
        EXPECT_NEAR(f.offMetres, c.off, 1e-3) << c.carYaw << " in a bay at " << c.bayYaw;
        EXPECT_NEAR(f.skewDegrees, c.skew, 1e-2) << c.carYaw << " in a bay at " << c.bayYaw;
    }
}

TEST(ParkScore, OneStarForEachThing) {
    struct Case { ParkFigures f; bool clean, inTime, precise; int count; } cases[] = {
        {{0, 18.4, 21, 0.12f, 2}, true, true, true, 3},
        {{1, 18.4, 21, 0.12f, 2}, false, true, true, 2},
        {{0, 21.5, 21, 0.12f, 2}, true, false, true, 2},
        {{0, 21.0, 21, 0.12f, 2}, true, true, true, 3},   // on the par is within it
        {{0, 18.4, 21, 0.21f, 2}, true, true, false, 2},  // off centre
        {{0, 18.4, 21, 0.20f, 4}, true, true, true, 3},   // both on their limits
        {{0, 18.4, 21, 0.05f, 4.6f}, true, true, false, 2}, // skewed: shows as 5°
        {{3, 99.0, 21, 1.0f, 30}, false, false, false, 0},
        {{0, 99.0, 0, 0.0f, 0}, true, true, true, 3},      // no par: nothing to beat
    };
    for (const Case& c : cases) {
        const ParkStars s = judgePark(c.f);
        SCOPED_TRACE(precisionLine(c.f) + " / " + timeLine(c.f) + " / " + hitsLine(c.f));
        EXPECT_EQ(s.clean, c.clean);
        EXPECT_EQ(s.inTime, c.inTime);
        EXPECT_EQ(s.precise, c.precise);
        EXPECT_EQ(s.count(), c.count);
        EXPECT_EQ(s.perfect(), c.count == 3);
    }
}

TEST(ParkScore, ThePanelsWords) {
    const ParkFigures f{2, 18.44, 21, 0.123f, 2.2f};
    EXPECT_EQ(hitsLine(f), "2 hits");
    EXPECT_EQ(timeLine(f), "18.4 s, par 21 s");
    EXPECT_EQ(precisionLine(f), "0.12 m off, 2 deg skew");
    EXPECT_EQ(hitsLine({1}), "1 hit");
    EXPECT_EQ(hitsLine({0}), "No hits");
    EXPECT_EQ(timeLine({0, 9.96, 0}), "10.0 s, no par");
    EXPECT_EQ(parFromAutopilot(7.5), 12);
    EXPECT_EQ(parFromAutopilot(12.5), 20);
}
