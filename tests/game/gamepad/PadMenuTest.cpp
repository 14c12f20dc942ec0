// The real boot and menu walked with a gamepad's d-pad, fed through the
// engine's input layer: the focus reaches PLAY, the car, a mode and a level
// only over buttons a finger could press, and A presses them.

#include "content/boot/BootScene.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiFocus.h"
#include "game/frontend/MenuFixture.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using engine::Input;
using engine::PadButton;
using engine::UiFocus;

class PadMenu : public frontendtest::PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        Input::reset();
        UiFocus::reset();
        device.reachable = platform::Device::Reachability::NotReachable;
        engine->scenes().registerScene(1, "menu", content::buildMenuScene);
        engine->scenes().registerScene(2, "gameplay stand-in", [](engine::Scene& s) { s.create("GameplayStandIn"); });
        load(content::buildBootScene, 0);
    }
    void TearDown() override {
        Input::reset();
        UiFocus::reset();
        PlatformFixture::TearDown();
    }
    void tap(PadButton b) {
        Input::setPadButton(b, true);
        clock->frames(1);
        Input::setPadButton(b, false);
        clock->frames(1);
    }
    // Walks the focus to `path` with the d-pad, one press at a time, the way
    // a player heads for a button they see; false when it cannot get there.
    bool walkTo(const std::string& path) {
        engine::SceneObject* target = engine->activeScene().find(path);
        if (!target) return false;
        for (int presses = 0; presses < 24; ++presses) {
            engine::SceneObject* at = UiFocus::focused();
            if (at == target) return UiFocus::visible();
            if (!at) {
                tap(PadButton::DpadDown); // the first press brings the focus
                continue;
            }
            const glm::vec2 d = engine::Ui::rectOf(*target).centre() - engine::Ui::rectOf(*at).centre();
            if (std::abs(d.x) > std::abs(d.y)) tap(d.x > 0 ? PadButton::DpadRight : PadButton::DpadLeft);
            else tap(d.y > 0 ? PadButton::DpadDown : PadButton::DpadUp);
        }
        ADD_FAILURE() << "the focus stopped at " << (UiFocus::focused() ? UiFocus::focused()->path() : "nothing")
                      << " on the way to " << path;
        return false;
    }
};

TEST_F(PadMenu, TheDpadWalksFromPlayToTheFirstLevel) {
    clock->runGame(3.0);
    ASSERT_EQ(engine->scenes().activeIndex(), 1);
    EXPECT_EQ(UiFocus::focused(), nullptr) << "no focus before a pad is used";

    ASSERT_TRUE(walkTo("MainMenu/Play"));
    tap(PadButton::A);
    ASSERT_TRUE(engine->activeScene().find("CarSelection")->activeInHierarchy());

    ASSERT_TRUE(walkTo("CarSelection/Select"));
    tap(PadButton::A);
    EXPECT_EQ(store.readInt("CurrentPlayer"), 0);

    ASSERT_TRUE(walkTo("ModePanel/Modes/Classic/Card"));
    tap(PadButton::A);
    EXPECT_EQ(store.readInt("Mode"), 1);

    ASSERT_TRUE(walkTo("LevelSelection/ClassicGrid/Page1/Level1/Button"));
    tap(PadButton::A);
    EXPECT_EQ(store.readInt("LEVELNUMBER"), 1);
    clock->runGame(6.0);
    EXPECT_EQ(engine->scenes().activeIndex(), 2) << "the level loads";
}

// Opening the level grid puts the focus on the level to play next, not on
// the promotion card below the grid (the largest button there).
TEST_F(PadMenu, TheLevelGridOpensWithTheFocusOnTheLevelToPlay) {
    store.writeInt("LevelPlayed", 3);
    clock->runGame(3.0);
    ASSERT_TRUE(walkTo("MainMenu/Play"));
    tap(PadButton::A);
    ASSERT_TRUE(walkTo("CarSelection/Select"));
    tap(PadButton::A);
    ASSERT_TRUE(walkTo("ModePanel/Modes/Classic/Card"));
    tap(PadButton::A);
    clock->frames(2);
    ASSERT_TRUE(engine->activeScene().find("LevelSelection/LevelAds")->activeInHierarchy());
    ASSERT_NE(UiFocus::focused(), nullptr);
    EXPECT_EQ(UiFocus::focused()->path(), engine->activeScene().find("LevelSelection/ClassicGrid/Page1/Level4/Button")->path());
    tap(PadButton::A);
    EXPECT_EQ(store.readInt("LEVELNUMBER"), 4);
}

// The pad's legend at the bottom of the menu keeps off the promotion cards
// of every screen, at a wide and a squarer screen.
TEST_F(PadMenu, TheLegendNeverCoversAPromotionCard) {
    clock->runGame(3.0);
    tap(PadButton::DpadDown);
    engine::SceneObject& legend = *engine->activeScene().find("Canvas/PadHints");
    auto overlaps = [](const engine::Rect& a, const engine::Rect& b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    };
    auto check = [&](const char* screen) {
        for (const glm::ivec2 size : {glm::ivec2{1280, 720}, glm::ivec2{1024, 768}, glm::ivec2{844, 390}}) {
            engine::Ui::setScreenPixels(size.x, size.y);
            clock->frames(2);
            ASSERT_GT(legend.get<engine::UiRect>()->alpha, 0.5f) << "the legend shows while the pad is in use";
            const engine::Rect l = engine::Ui::rectOf(legend);
            int cards = 0;
            for (const auto& e : engine::Ui::shownElements()) {
                const auto* b = e.object->get<engine::Button>();
                if (!b || !b->advert) continue;
                ++cards;
                EXPECT_FALSE(overlaps(l, e.rect)) << screen << " at " << size.x << "x" << size.y << ": the legend covers "
                                                  << e.object->path();
            }
            EXPECT_GT(cards, 0) << screen << " shows a promotion";
        }
        engine::Ui::setScreenPixels(1280, 720);
        clock->frames(1);
    };
    check("main menu");
    ASSERT_TRUE(walkTo("MainMenu/Play"));
    tap(PadButton::A);
    ASSERT_TRUE(walkTo("CarSelection/Select"));
    tap(PadButton::A);
    check("mode panel");
    ASSERT_TRUE(walkTo("ModePanel/Modes/Classic/Card"));
    tap(PadButton::A);
    check("level grid");
}

TEST_F(PadMenu, ATouchHidesTheFocusAndAPressShowsItWhereItWas) {
    clock->runGame(3.0);
    ASSERT_TRUE(walkTo("MainMenu/Play"));
    engine::SceneObject* play = UiFocus::focused();
    Input::touchDown(0, {1, 1});
    Input::touchUp(0);
    clock->frames(1);
    EXPECT_FALSE(UiFocus::visible());
    tap(PadButton::DpadDown);
    EXPECT_TRUE(UiFocus::visible());
    EXPECT_EQ(UiFocus::focused(), play) << "the first press after a touch only shows the focus";
    EXPECT_EQ(engine->scenes().activeIndex(), 1);
}

} // namespace
