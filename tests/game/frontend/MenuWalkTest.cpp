// The real boot and menu played with the scenario runner, through the same
// hit testing as a finger: each screen's buttons are on screen and not
// covered, a locked mode swallows its touches, and a walk from the splash
// to a chosen level ends in the gameplay scene.

#include "content/boot/BootScene.h"
#include "engine/ui/Ui.h"
#include "game/frontend/MenuFixture.h"
#include "runner/ScenarioRunner.h"

#include <gtest/gtest.h>
#include <sstream>

namespace frontendtest {
namespace {

class MenuWalk : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        device.reachable = platform::Device::Reachability::NotReachable;
        engine->scenes().registerScene(1, "menu", content::buildMenuScene);
        engine->scenes().registerScene(2, "gameplay stand-in", [](engine::Scene& s) { s.create("GameplayStandIn"); });
        load(content::buildBootScene, 0);
    }
    bool run(const std::string& script) {
        runner::ScenarioRunner r(*engine, &store, out);
        const bool ok = r.runText(script, "walk");
        EXPECT_FALSE(r.scriptError()) << out.str();
        return ok;
    }
    // Every shown button under `root` lies on the screen and is the
    // front-most touchable element at its centre.
    void expectButtonsReachable(const std::string& root) {
        engine::SceneObject* screen = engine->activeScene().find(root);
        ASSERT_TRUE(screen) << root;
        const engine::Rect full = engine::Ui::screen();
        int buttons = 0;
        for (const auto& e : engine::Ui::shownElements()) {
            bool under = false;
            for (const engine::SceneObject* o = e.object; o; o = o->parent()) under |= o == screen;
            if (!under || !e.object->get<engine::Button>()) continue;
            ++buttons;
            SCOPED_TRACE(e.object->path());
            EXPECT_GE(e.rect.x, full.x);
            EXPECT_GE(e.rect.y, full.y);
            EXPECT_LE(e.rect.x + e.rect.w, full.x + full.w + 0.5f);
            EXPECT_LE(e.rect.y + e.rect.h, full.y + full.h + 0.5f);
            const engine::SceneObject* hit = engine::Ui::hitTest(e.rect.centre());
            EXPECT_EQ(hit, e.object) << "covered by " << (hit ? hit->path() : std::string("nothing"));
        }
        EXPECT_GT(buttons, 0) << root;
    }
    std::ostringstream out;
};

TEST_F(MenuWalk, FromTheSplashToALevelByTouch) {
    const bool ok = run(R"(
frames 1
expect-shown Splash/Canvas/Title
wait 2.4
expect-scene 0
wait 0.2
expect-scene 1
wait 0.3
expect-text CoinBar/CoinsText "0"
expect-key GAMESTART 1
tap MainMenu/Play
expect-shown CarSelection
expect-shown CarSelection/Select
tap CarSelection/Next
expect-shown CarSelection/Buy
tap CarSelection/Buy
expect-shown CarSelection/NoCoinsWarning
tap CarSelection/Previous
tap CarSelection/Select
expect-key CurrentPlayer 0
expect-shown ModePanel
tap ModePanel/Modes/Classic/Card
expect-key Mode 1
expect-shown LevelSelection/ClassicGrid/Page1
tap LevelSelection/NextPage
expect-shown LevelSelection/ClassicGrid/Page2
tap LevelSelection/PreviousPage
tap LevelSelection/ClassicGrid/Page1/Level1/Button
expect-key LEVELNUMBER 1
expect-shown LoadingPanel
wait 4.9
expect-scene 1
wait 0.2
expect-scene 2
)");
    EXPECT_TRUE(ok) << out.str();
}

TEST_F(MenuWalk, EveryScreensButtonsCanBeTouched) {
    ASSERT_TRUE(run("wait 3.0\nexpect-scene 1\nwait 0.3\n")) << out.str();
    auto& m = *game::MainManager::instance;
    store.writeInt("Coins", 0);
    expectButtonsReachable("MainMenu");
    expectButtonsReachable("CoinBar");

    m.btnClicks("SETTINGSOPEN");
    expectButtonsReachable("SettingsPanel");
    m.btnClicks("SETTINGSCLOSE");
    m.btnClicks("QUITOPEN");
    expectButtonsReachable("QuitPanel");
    m.btnClicks("QUITNO");
    m.btnClicks("RATE");
    m.starClicked(5);
    clock->runReal(0.5); // the card's pop-in
    expectButtonsReachable("RatePanel");
    m.closeRatePanel();
    m.openCoinsPanel();
    expectButtonsReachable("CoinsPanel");
    m.closeCoinsPanel();

    m.btnClicks("PLAY");
    clock->runReal(0.5);
    expectButtonsReachable("CarSelection");
    m.nextCar();
    clock->runReal(0.5);
    expectButtonsReachable("CarSelection");
    m.previosuCar();
    m.btnClicks("SelectCar");
    // The open mode's card, the back button; the locked cards are covered.
    EXPECT_EQ(engine::Ui::hitTest(engine::Ui::rectOf(*m.modePanel->find("Modes/Modern/Card")).centre()),
              m.ModernLock.get());
    m.btnClicks("Cone_hurdle_Mode");
    m.btnClicks("NextLevelPanel");
    expectButtonsReachable("LevelSelection");
}

} // namespace
} // namespace frontendtest
