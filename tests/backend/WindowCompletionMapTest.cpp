// The completion panel's map in the real window (SDL's offscreen driver):
// a shipped level parked by the autopilot on the touch buttons, the panel
// drawn at a 16:9 screen and at the smallest landscape phone. The
// screenshots (completion-map-WxH.png in the build folder) are kept to
// look at. The level is the first that drives forwards and then backs
// into its bay. Where the map's player line runs, the pixels are its gold
// (backwards stretches their pale yellow); NEXT beside the map is still
// what a touch at its centre reaches, and the touch carries on.

#include "backend/PngImage.h"

#include "content/levels/LevelLibrary.h"
#include "content/levels/LevelMap.h"
#include "engine/backend/WindowApp.h"
#include "engine/ui/Sketch.h"
#include "game/levels/GameplaySceneFixture.h"
#include "game/record/LevelNumbering.h"
#include "support/Fingers.h"
#include "support/ScopedEnv.h"

#include <gtest/gtest.h>

namespace {

using backendtest::PngImage;
using backendtest::Rgb;

struct Screen {
    int w, h;
};

class WindowCompletionMap : public testsupport::GameplaySceneFixture, public ::testing::WithParamInterface<Screen> {
protected:
    void TearDown() override {
        engine::Ui::reset();
        GameplaySceneFixture::TearDown();
    }
    testsupport::ScopedEnv driver{"SDL_VIDEODRIVER", "offscreen"};
    testsupport::Fingers fingers{*clock};
};

// The middle of the longest stretch drawn in `colour`, in the map's unit
// space; false when the map has none.
bool middleOfLongest(const engine::Sketch& map, engine::Color colour, glm::vec2& out) {
    float best = 0;
    for (const auto& shape : map.list()) {
        if (!(shape.color == colour) || shape.points.size() < 2) continue;
        for (std::size_t i = 1; i < shape.points.size(); ++i) {
            const float d = glm::distance(shape.points[i - 1], shape.points[i]);
            if (d > best) {
                best = d;
                out = (shape.points[i - 1] + shape.points[i]) * 0.5f;
            }
        }
    }
    return best > 0;
}

bool gold(Rgb c) { return c.r > 215 && c.g > 160 && c.g < 225 && c.b < 80; }
bool paleYellow(Rgb c) { return c.r > 215 && c.g > 215 && c.b > 100 && c.b < 200; }

// The first shipped level that drives forwards and then backs into its
// bay (the levels are generated), so both colours are on the map.
int forwardsThenBack() {
    const auto& lib = content::LevelLibrary::shipped();
    for (int n = 1; n <= lib.highestNumber(); ++n) {
        const auto level = lib.find(n);
        if (!level) continue;
        bool ahead = false, back = false;
        for (const auto& p : level->drivingLine) (p.gear ? back : ahead) = true;
        if (ahead && back) return n;
    }
    return 4;
}

TEST_P(WindowCompletionMap, ThePlayersLineIsDrawnAndNextStillTakesTheTouch) {
    const Screen size = GetParam();
    const int n = forwardsThenBack();
    using game::MainManager;
    store.writeInt("Mode", game::modeOfLevel({MainManager::classicTotalLevel, MainManager::modernTotalLevel,
                                              MainManager::ConeHurdels_TotalLevel, MainManager::challange_TotalLevel},
                                             n));
    play(n, true);
    ASSERT_TRUE(clock->runUntil([&] { return gm().GpPannels[2]->activeSelf(); }, 300.0)) << autopilot()->describe();
    clock->runGame(0.5);
    const std::string shot = std::string(BAYPARK_TEST_BINARY_DIR) + "/completion-map-" + std::to_string(size.w) + "x" +
                             std::to_string(size.h) + ".png";
    engine::backend::WindowOptions o;
    o.width = size.w;
    o.height = size.h;
    o.vsync = false;
    o.maxFrames = 3;
    o.screenshotFrame = 3;
    o.screenshotPath = shot;
    ASSERT_EQ(engine::backend::runWindow(*engine, o), 0);
    const PngImage image(shot);
    ASSERT_EQ(image.width(), size.w) << "no screenshot at " << shot;

    engine::SceneObject& course = *scene().find("CompletePanel/MapCard/Map/Course");
    const engine::Sketch& map = *course.get<engine::Sketch>();
    const engine::Rect r = engine::Ui::rectOf(course);
    const float ppu = engine::Ui::pixelsPerUnit();
    // Some pixel within two of the point's has the colour.
    auto drawnNear = [&](glm::vec2 unit, auto&& test) {
        const int x = static_cast<int>((r.x + unit.x * r.w) * ppu), y = static_cast<int>((r.y + unit.y * r.h) * ppu);
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (test(image.at(x + dx, y + dy))) return true;
        return false;
    };
    glm::vec2 at;
    bool any = false;
    if (middleOfLongest(map, content::kDrivenColour, at)) {
        any = true;
        EXPECT_TRUE(drawnNear(at, gold)) << "the forward stretch in gold at " << at.x << "," << at.y;
    }
    if (middleOfLongest(map, content::kDrivenBackingColour, at)) {
        any = true;
        EXPECT_TRUE(drawnNear(at, paleYellow)) << "the backward stretch in pale yellow at " << at.x << "," << at.y;
    }
    EXPECT_TRUE(any) << "the map has the player's line";
    EXPECT_GT(image.share(static_cast<int>(r.x * ppu), static_cast<int>(r.y * ppu), static_cast<int>((r.x + r.w) * ppu),
                          static_cast<int>((r.y + r.h) * ppu), gold) +
                  image.share(static_cast<int>(r.x * ppu), static_cast<int>(r.y * ppu), static_cast<int>((r.x + r.w) * ppu),
                              static_cast<int>((r.y + r.h) * ppu), paleYellow),
              0.002)
        << "the line shows on the map";

    engine::SceneObject& next = *scene().find("CompletePanel/Card/Buttons/Next");
    ASSERT_EQ(engine::Ui::hitTest(engine::Ui::rectOf(next).centre()), &next) << "NEXT is reached by a touch";
    fingers.tap(next);
    EXPECT_EQ(store.readInt("LEVELNUMBER"), n + 1);
    EXPECT_TRUE(gm().loadingPanel->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Screens, WindowCompletionMap, ::testing::Values(Screen{1280, 720}, Screen{844, 390}),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

} // namespace
