// The Back key (Escape on a desktop) does what each screen's own back,
// close or pause control does, through the real menu and gameplay scenes.

#include "engine/input/Input.h"
#include "game/frontend/MenuFixture.h"
#include "game/levels/GameplaySceneFixture.h"
#include "support/Fingers.h"

#include <gtest/gtest.h>

namespace {

// Drives the Escape key through the running menu and gameplay scenes and checks which panel a
// single press opens or closes. The helper keeps the key down for one frame and up for the next,
// so a second call counts as a new press and not as a held key. Both fixtures reset engine::Input
// before and after a test, because its state is reached through static calls and a key left down
// would carry over. The menu tests begin with the menu open, while the gameplay tests call play()
// themselves.
void pressBack(engine::ManualClock& clock) {
    engine::Input::setKey(engine::Key::Escape, true);
    clock.frames(1);
    engine::Input::setKey(engine::Key::Escape, false);
    clock.frames(1);
}

class BackKeyInTheMenu : public frontendtest::MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        engine::Input::reset();
        store.writeInt("GAMESTART", 1);
        store.writeInt("Car0", 1);
        openMenu();
    }
    void TearDown() override {
        engine::Input::reset();
        MenuFixture::TearDown();
    }
    bool on(const char* path) { return object(path).activeInHierarchy(); }
    // Initialised while the fixture object is constructed, before SetUp() runs, so the base class
    // must have its clock ready by then.
    testsupport::Fingers fingers{*clock};
};

TEST_F(BackKeyInTheMenu, BackStepsOutOfEachScreen) {
    // The main menu's own close control asks whether to quit; back again stays.
    pressBack(*clock);
    ASSERT_TRUE(shown(menu().quitPanel));
    pressBack(*clock);
    EXPECT_FALSE(shown(menu().quitPanel));
    EXPECT_EQ(device.quitCount, 0);

    fingers.tap(object("MainMenu/Play"));
    ASSERT_TRUE(on("CarSelection"));
    fingers.tap(*menu().selectBtn);
    ASSERT_TRUE(on("ModePanel"));
    pressBack(*clock);
    EXPECT_FALSE(on("ModePanel"));
    EXPECT_TRUE(on("CarSelection"));
    pressBack(*clock);
    EXPECT_FALSE(on("CarSelection"));
    EXPECT_TRUE(shown(menu().mainMenu));

    fingers.tap(object("MainMenu/Buttons/Settings"));
    ASSERT_TRUE(on("SettingsPanel"));
    pressBack(*clock);
    EXPECT_FALSE(on("SettingsPanel"));
    // The press that closed the settings must not also reach the main menu, where it would open
    // the quit prompt.
    EXPECT_FALSE(shown(menu().quitPanel)) << "one press, one step";
}

class BackKeyInPlay : public testsupport::GameplaySceneFixture {
protected:
    void SetUp() override {
        GameplaySceneFixture::SetUp();
        engine::Input::reset();
    }
    void TearDown() override {
        engine::Input::reset();
        GameplaySceneFixture::TearDown();
    }
    testsupport::Fingers fingers{*clock};
};

TEST_F(BackKeyInPlay, BackPausesClosesTheSettingsAndResumes) {
    play(3);
    clock->frames(2);
    pressBack(*clock);
    ASSERT_TRUE(gm().isPaused);
    ASSERT_TRUE(gm().GpPannels[0]->activeSelf());
    // The settings open over the pause panel, so leaving takes two presses: the first closes panel
    // 3, the second panel 0 and the pause.
    fingers.tap(*scene().find("PausePanel/Card/Settings"));
    ASSERT_TRUE(gm().GpPannels[3]->activeSelf());
    pressBack(*clock);
    EXPECT_FALSE(gm().GpPannels[3]->activeSelf());
    EXPECT_TRUE(gm().isPaused) << "the settings closed over the pause panel";
    pressBack(*clock);
    EXPECT_FALSE(gm().isPaused);
    EXPECT_FALSE(gm().GpPannels[0]->activeSelf());
}

TEST_F(BackKeyInPlay, TheFailPanelHasNoBackAndBackDoesNothing) {
    play(3);
    clock->frames(2);
    // The panel is switched on directly, so the test needs no drive into three obstacles.
    gm().GpPannels[1]->setActive(true); // as the third hit leaves it
    gm().failDummyPanel->setActive(false);
    pressBack(*clock);
    EXPECT_TRUE(gm().GpPannels[1]->activeSelf());
    EXPECT_FALSE(gm().isPaused);
    EXPECT_EQ(engine->scenes().activeIndex(), 2);
}

} // namespace
