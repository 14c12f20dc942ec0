// The completion panel at the end of a mode in the real window (SDL's
// offscreen driver): level 75 parked by the autopilot, the panel drawn with
// its longest title and NEXT caption. The screenshot (mode-end.png in the
// build folder) is kept to look at; the title's ribbon is checked to show
// the title's white letters and NEXT its own.

#include "backend/PngImage.h"

#include "engine/backend/WindowApp.h"
#include "game/levels/GameplaySceneFixture.h"
#include "support/ScopedEnv.h"

#include <gtest/gtest.h>

namespace {

using backendtest::PngImage;
using backendtest::Rgb;

class WindowModeEnd : public testsupport::GameplaySceneFixture {};

TEST_F(WindowModeEnd, ThePanelSaysTheModeIsDone) {
    testsupport::ScopedEnv driver{"SDL_VIDEODRIVER", "offscreen"};
    store.writeInt("Mode", 3);
    play(75, true);
    ASSERT_TRUE(clock->runUntil([&] { return gm().GpPannels[2]->activeSelf(); }, 300.0)) << autopilot()->describe();
    clock->runGame(0.5);
    const std::string shot = std::string(BAYPARK_TEST_BINARY_DIR) + "/mode-end.png";
    engine::backend::WindowOptions o;
    o.vsync = false;
    o.maxFrames = 3;
    o.screenshotFrame = 3;
    o.screenshotPath = shot;
    ASSERT_EQ(engine::backend::runWindow(*engine, o), 0);
    const PngImage image(shot);
    ASSERT_EQ(image.width(), 1280) << "no screenshot at " << shot;
    const float ppu = engine::Ui::pixelsPerUnit();
    auto whiteShare = [&](const char* path) {
        const engine::Rect r = engine::Ui::rectOf(*scene().find(path));
        return image.share(static_cast<int>(r.x * ppu), static_cast<int>(r.y * ppu), static_cast<int>((r.x + r.w) * ppu),
                           static_cast<int>((r.y + r.h) * ppu), [](Rgb c) { return c.r > 230 && c.g > 230 && c.b > 230; });
    };
    EXPECT_GT(whiteShare("CompletePanel/Card/Ribbon/Title"), 0.05) << "the title's letters";
    EXPECT_GT(whiteShare("CompletePanel/Card/Buttons/Next/Caption"), 0.03) << "NEXT's caption";
}

} // namespace
