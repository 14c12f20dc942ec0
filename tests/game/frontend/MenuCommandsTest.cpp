// The command dispatch of the menu: the click rule, the settings commands
// and what they store, the quit prompt, the outside addresses.

#include "game/frontend/MenuFixture.h"

#include <gtest/gtest.h>

namespace frontendtest {
namespace {

using game::MainManager;
using Scheme = platform::VehicleController::Scheme;

// The click belongs to the dispatch and not to single commands, so even an empty or misspelt name
// makes a sound. Such a name must leave the record and the panels as they were.
TEST_F(MenuFixture, EveryCommandClicksWhileEffectsAreOnAndAnUnknownOneDoesNothingElse) {
    openMenu();
    const auto writes = store.history().size();
    const int before = clicks();
    command("play"); // commands are case-sensitive
    command("NOSUCHCOMMAND");
    command("");
    EXPECT_EQ(clicks(), before + 3);
    EXPECT_EQ(store.history().size(), writes);
    EXPECT_TRUE(shown(menu().mainMenu));
    EXPECT_FALSE(menu().CarSelectionObjs[0]->activeSelf());

    // The flag is tested before the command changes it.
    command("SFXOFF");
    EXPECT_EQ(clicks(), before + 4);
    command("SFXON");
    // SFXON is silent because effects are still off when it arrives, so the count stays at before
    // + 4, and the BUTTONS command that follows raises it to before + 5.
    EXPECT_EQ(clicks(), before + 4);
    command("BUTTONS");
    EXPECT_EQ(clicks(), before + 5);
}

TEST_F(MenuFixture, SoundCommandsStoreTheSwitchAndNeverRestartPlayingMusic) {
    openMenu();
    auto& m = menu();
    const int plays = audio.playCount("music");
    ASSERT_TRUE(musicPlaying());

    // Music is already playing here, so the command may store the switch but must not start the
    // clip again, which would jump back to its beginning.
    command("SOUNDON");
    EXPECT_EQ(store.readInt("sound"), 1);
    EXPECT_EQ(audio.playCount("music"), plays) << "music restarted";

    command("SOUNDOFF");
    EXPECT_EQ(store.readInt("sound"), 0);
    EXPECT_FALSE(musicPlaying());
    // The visible button is the one that offers the change: the "on" button while music is off,
    // the "off" button while it is on. The effects pair below follows the same rule.
    EXPECT_TRUE(m.musicOnBtn->activeSelf());
    EXPECT_FALSE(m.musicOffBtn->activeSelf());
    // This flag has the opposite sense to isSfxOn: it is true when the sound is off.
    EXPECT_TRUE(MainManager::isSoundOff);

    command("SOUNDON");
    EXPECT_TRUE(musicPlaying());
    // Exactly one more start than at the beginning: the first SOUNDON added none, and only the one
    // after SOUNDOFF counts.
    EXPECT_EQ(audio.playCount("music"), plays + 1);
    EXPECT_FALSE(m.musicOnBtn->activeSelf());

    command("SFXOFF");
    EXPECT_EQ(store.readInt("sfx"), 0);
    EXPECT_FALSE(MainManager::isSfxOn);
    EXPECT_TRUE(m.sfxOnBtn->activeSelf());
    command("SFXON");
    EXPECT_EQ(store.readInt("sfx"), 1);
    EXPECT_TRUE(MainManager::isSfxOn);
    EXPECT_TRUE(m.sfxOffBtn->activeSelf());
}

// One settings command with the whole state it must leave behind. The stored number also serves as
// the index of the matching mark and icon in the test, and exactly one of the three flags is true
// in each case.
struct SchemeCase {
    const char* command;
    int stored;
    Scheme scheme;
    bool touchbtns, steering, tilt;
};

class MenuSchemes : public MenuFixture, public ::testing::WithParamInterface<SchemeCase> {};

TEST_P(MenuSchemes, ASchemeCommandStoresItSetsTheFlagsAndThePackageAndMarksIt) {
    const SchemeCase c = GetParam();
    openMenu();
    auto& m = menu();
    // Start from another scheme, so each case really changes something.
    command(c.stored == 1 ? "TILT" : "STEERING");
    // For STEERING (1) the menu was just put on TILT, and for BUTTONS (0) and TILT (2) on
    // STEERING, so no expected value can be a leftover.
    command(c.command);

    EXPECT_EQ(store.readInt("CONTROLS"), c.stored);
    EXPECT_EQ(platform::VehicleController::scheme(), c.scheme);
    EXPECT_EQ(MainManager::touchbtns, c.touchbtns);
    EXPECT_EQ(MainManager::steering, c.steering);
    EXPECT_EQ(MainManager::tilt, c.tilt);

    // The order must follow the stored numbers: 0 buttons, 1 steering, 2 tilt. The loop compares
    // its index with c.stored, so for TILT only entry 2 may be marked and coloured as enabled.
    const engine::Ref<engine::SceneObject>* marks[] = {&m.btnRadio, &m.steeringRadio, &m.tiltRadio};
    const engine::Ref<engine::Image>* icons[] = {&m.btnImg, &m.steeringImg, &m.tiltImg};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ((*marks[i])->activeSelf(), i == c.stored) << i;
        EXPECT_EQ((*icons[i])->color, i == c.stored ? m.settingEnable : m.settingDisable) << i;
    }
}

// The command doubles as the name of the generated test, so each must be unique and hold only
// letters, digits and underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(Schemes, MenuSchemes,
                         ::testing::Values(SchemeCase{"BUTTONS", 0, Scheme::TouchButtons, true, false, false},
                                           SchemeCase{"STEERING", 1, Scheme::SteeringWheel, false, true, false},
                                           SchemeCase{"TILT", 2, Scheme::Tilt, false, false, true}),
                         [](const auto& info) { return std::string(info.param.command); });

TEST_F(MenuFixture, SettingsAndQuitPanelsSwapWithTheMainMenu) {
    openMenu();
    auto& m = menu();
    command("SETTINGSOPEN");
    EXPECT_TRUE(shown(m.settingPanel));
    EXPECT_FALSE(shown(m.mainMenu));
    command("SETTINGSCLOSE");
    EXPECT_FALSE(shown(m.settingPanel));
    EXPECT_TRUE(shown(m.mainMenu));

    command("QUITOPEN");
    EXPECT_TRUE(shown(m.quitPanel));
    EXPECT_FALSE(shown(m.mainMenu));
    command("QUITNO");
    EXPECT_FALSE(shown(m.quitPanel));
    EXPECT_TRUE(shown(m.mainMenu));
    // Opening the prompt and answering no must not reach the device; only QUITYES does, and it
    // does so once.
    EXPECT_EQ(device.quitCount, 0);
    command("QUITOPEN");
    command("QUITYES");
    EXPECT_EQ(device.quitCount, 1);
}

TEST_F(MenuFixture, RightDriveShowsTheNoticeOnceFor2Point5Seconds) {
    openMenu();
    auto& m = menu();
    const auto writes = store.history().size();
    command("SETTINGSOPEN");
    command("RIGHTDRIVE");
    ASSERT_TRUE(shown(m.notification));
    clock->runGame(2.0);
    command("RIGHTDRIVE"); // does not extend the first press's timer
    // 2.0 + 0.5 = 2.5 s after the first press the notice must be gone. A timer restarted by the
    // second press would hold it until 4.5 s.
    clock->runGame(0.5);
    EXPECT_FALSE(m.notification->activeSelf());
    EXPECT_EQ(store.history().size(), writes);
}

TEST_F(MenuFixture, OutsideAddressesOpenOnlyWithInternet) {
    openMenu();
    command("MORE");
    command("PRIVACY");
    EXPECT_EQ(device.openedUrls,
              (std::vector<std::string>{"https://store.example/developer", "https://baypark.example/privacy"}));

    device.reachable = platform::Device::Reachability::NotReachable;
    command("MORE");
    command("PRIVACY");
    EXPECT_EQ(device.openedUrls.size(), 2u);

    // Mobile data counts as internet as well, so the list grows from the two addresses opened
    // before to three, while the offline attempts added none.
    device.reachable = platform::Device::Reachability::ViaCarrierData;
    command("PRIVACY");
    EXPECT_EQ(device.openedUrls.size(), 3u);
}

TEST_F(MenuFixture, FocusLostPausesAudioAndStopsGameTimeUntilItReturns) {
    openMenu();
    engine->setFocus(false);
    EXPECT_TRUE(audio.paused());
    EXPECT_DOUBLE_EQ(engine::Time::timeScale(), 0.0);
    engine->setFocus(true);
    EXPECT_FALSE(audio.paused());
    EXPECT_DOUBLE_EQ(engine::Time::timeScale(), 1.0);
}

} // namespace
} // namespace frontendtest
