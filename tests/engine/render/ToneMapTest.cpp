// The output curve: sRGB's encoding at its known points, the filmic curve's
// toe and shoulder, and the inverses that light a sky to show a chosen
// colour.

#include "engine/render/ToneMap.h"

#include <gtest/gtest.h>

namespace {

using namespace engine::tonemap;

TEST(ToneMap, SrgbEncodesAndDecodesAtItsKnownPoints) {
    struct Case {
        float linear, shown;
    };
    const Case cases[] = {{0.0f, 0.0f},         {0.0031308f, 0.04045f}, {0.001f, 0.01292f}, {0.0509f, 0.25f},
                          {0.21404f, 0.5f},     {0.5f, 0.73536f},       {1.0f, 1.0f},
                          {2.0f, 1.0f}, // beyond white: clamped, not wrapped
                          {-0.5f, 0.0f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(encodeSrgb(c.linear), c.shown, 2e-4f) << c.linear;
        if (c.linear >= 0.0f && c.linear <= 1.0f) EXPECT_NEAR(decodeSrgb(c.shown), c.linear, 2e-4f) << c.shown;
    }
}

TEST(ToneMap, TheFilmicCurveHasAToeAndASoftShoulder) {
    EXPECT_EQ(filmic(0.0f), 0.0f);
    EXPECT_EQ(filmic(-1.0f), 0.0f);
    EXPECT_NEAR(filmic(0.18f), 0.267f, 0.002f); // mid grey, a little lifted
    EXPECT_LT(filmic(0.02f), 0.02f);            // the toe darkens the darkest
    // Rising up to white, reached only some eight times past it: bright
    // lights keep their order instead of clipping to one flat white.
    float last = 0.0f;
    for (float x = 0.01f; x < 7.0f; x *= 1.25f) {
        const float y = filmic(x);
        EXPECT_GT(y, last) << x;
        last = y;
    }
    EXPECT_LT(filmic(4.0f), 1.0f);
    EXPECT_EQ(filmic(16.0f), 1.0f); // held at white, never past it
}

TEST(ToneMap, FromScreenUndoesToScreen) {
    const glm::vec3 shown[] = {{0.55f, 0.75f, 0.95f}, {0.16f, 0.22f, 0.38f}, {0.02f, 0.02f, 0.03f}, {0.9f, 0.5f, 0.1f}};
    for (float exposure : {1.0f, 1.4f})
        for (const glm::vec3& c : shown) {
            const glm::vec3 back = toScreen(fromScreen(c, exposure), exposure);
            EXPECT_NEAR(back.r, c.r, 1e-3f);
            EXPECT_NEAR(back.g, c.g, 1e-3f);
            EXPECT_NEAR(back.b, c.b, 1e-3f);
        }
    // White is as far as the curve goes: asked for, it comes back nearly white.
    EXPECT_GT(toScreen(fromScreen(glm::vec3(1.0f))).r, 0.99f);
}

} // namespace
