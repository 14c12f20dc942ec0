// Each mode is drawn in its own place's light, picked by the level that is
// played: the real gameplay scene at a level of each mode, prepared and
// drawn by the real renderer on a GL ES context, which says which light it
// used; a level whose title says night is drawn at night, by lamplight, and
// comes out dark but for the lamps' pools.

#include "engine/backend/SdlWindow.h"
#include "engine/backend/render/SceneRenderer.h"

#include "content/gameplay/PlaceLight.h"
#include "game/levels/GameplaySceneFixture.h"
#include "game/record/LevelNumbering.h"
#include "support/ScopedEnv.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>
#include <iostream>
#include <vector>

namespace {

using content::gameplay::modeLight;
using content::gameplay::nightLight;

struct Place {
    int level;
    int mode;
    bool night;
};

class PlaceLightTest : public testsupport::GameplaySceneFixture, public ::testing::WithParamInterface<Place> {
protected:
    void SetUp() override {
        GameplaySceneFixture::SetUp();
        std::string error;
        ASSERT_TRUE(window.open("place light test", kWidth, kHeight, false, error)) << error;
        ASSERT_TRUE(renderer.init(error)) << error;
    }
    // The level's first frames, drawn; the mean brightness of the frame (0 .. 1).
    double playAndDraw(int level) {
        play(level);
        clock->frames(3);
        renderer.render(*engine, kWidth, kHeight);
        std::vector<unsigned char> pixels(static_cast<std::size_t>(kWidth * kHeight * 4));
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        double sum = 0;
        for (std::size_t i = 0; i < pixels.size(); i += 4) sum += pixels[i] + pixels[i + 1] + pixels[i + 2];
        return sum / (3.0 * 255.0 * kWidth * kHeight);
    }

    static constexpr int kWidth = 320, kHeight = 180;
    testsupport::ScopedEnv driver{"SDL_VIDEODRIVER", "offscreen"};
    engine::backend::SdlWindow window;
    engine::backend::SceneRenderer renderer;
};

TEST_P(PlaceLightTest, TheLevelIsDrawnInItsPlacesLight) {
    const Place p = GetParam();
    const double brightness = playAndDraw(p.level);
    const engine::LightSet& used = renderer.light();
    const engine::LightSet want = p.night ? nightLight() : modeLight(p.mode);
    // The renderer keeps the sun's direction at unit length.
    EXPECT_GT(glm::dot(used.towardSun, glm::normalize(want.towardSun)), 0.9999f) << "level " << p.level;
    EXPECT_EQ(used.sunColor, want.sunColor) << "level " << p.level;
    EXPECT_EQ(used.zenith, want.zenith) << "level " << p.level;
    EXPECT_EQ(used.horizon, want.horizon) << "level " << p.level;
    EXPECT_EQ(used.wet, want.wet) << "level " << p.level;
    EXPECT_EQ(used.lamps, want.lamps) << "level " << p.level;
    EXPECT_EQ(used.night, p.night) << "level " << p.level;
    if (p.night) {
        // The floodlights round the quay and the car's two headlights.
        EXPECT_GE(renderer.lampsLit(), 3);
        EXPECT_LT(brightness, 0.2) << "a night level comes out dark";
    } else if (p.mode == game::modes::Challenge) {
        EXPECT_GT(renderer.lampsLit(), 0) << "at dusk the lamps are coming on";
    } else {
        EXPECT_EQ(renderer.lampsLit(), 0) << "lamps stay off by day";
        EXPECT_GT(brightness, 0.3);
    }
}

// Level 95 "Night shift" is at night; the dusk level just before it is not.
INSTANTIATE_TEST_SUITE_P(EachModeAndTheNight, PlaceLightTest,
                         ::testing::Values(Place{1, game::modes::Classic, false}, Place{25, game::modes::Modern, false},
                                           Place{45, game::modes::ConeHurdles, false},
                                           Place{94, game::modes::Challenge, false},
                                           Place{95, game::modes::Challenge, true}));

} // namespace
