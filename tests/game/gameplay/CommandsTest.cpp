// The in-game command panel: pause and resume, leaving the level, the
// settings switches and schemes, the camera button and the hit counter.

#include "GameplayFixture.h"

#include "drive/FollowCamera.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "game/menu/MainManager.h"
#include "game/boot/Sound.h"
#include "game/gameplay/GameManager.h"
#include "platform/VehicleController.h"
#include "game/ads/CustomAdsManager.h"

namespace gameplaytest {
namespace {

using game::GameManager;
using game::MainManager;
using Scheme = platform::VehicleController::Scheme;

// Drives the command panel through AllGPButtons, which takes a command as a string, and reads the
// outcome back from the panels, the store, the time scale and the counted sounds and ad shows.
// Each test starts with play(), because the commands act on the manager of a built gameplay scene.
class CommandsTest : public GameplayFixture {
protected:
    // The level is chosen before the scene is built, so the start-up code finds it, and one frame
    // then lets the scene run once. Passing a plain SceneOptions() instead of the default leaves
    // the ad manager out.
    void play(int level, int mode, SceneOptions options = SceneOptions().ads()) {
        chooseLevel(level, mode);
        loadGameplay(std::move(options));
        clock->frames(1);
    }
    // Forces do not move a kinematic body, so this is how the tests tell that the car is frozen.
    bool kinematic() { return gm().Player->get<engine::Rigidbody>()->isKinematic(); }
    drive::FollowCamera& follow() { return *gm().completeCam->get<drive::FollowCamera>(); }
};

TEST_F(CommandsTest, PauseFreezesAndResumeRestores) {
    play(3, 1);
    const int clicks = plays("click");
    // Loading may already have shown banners, so the pause is measured as the difference from this
    // count.
    const int banners = ads.bannerShows();
    gm().AllGPButtons("pause");
    EXPECT_TRUE(gm().isPaused);
    EXPECT_TRUE(kinematic());
    EXPECT_TRUE(gm().GpPannels[0]->activeSelf());
    EXPECT_FALSE(gm().completeCam->activeSelf());
    // The scale is tiny rather than zero: game time still creeps on, one millisecond for each real
    // second.
    EXPECT_DOUBLE_EQ(engine::Time::timeScale(), 0.001);
    EXPECT_EQ(ads.bannerShows() - banners, 4);
    EXPECT_EQ(video.showsOf("video"), 1);
    EXPECT_EQ(plays("click"), clicks + 1);

    gm().AllGPButtons("resume");
    EXPECT_FALSE(gm().isPaused);
    EXPECT_FALSE(kinematic());
    EXPECT_DOUBLE_EQ(engine::Time::timeScale(), 1.0);
    EXPECT_FALSE(gm().GpPannels[0]->activeSelf());
    EXPECT_TRUE(gm().completeCam->activeSelf());
}

// Level 1 differs from level 3 above in one point: the four banners come, but the video does not.
TEST_F(CommandsTest, PauseOnLevelOneShowsBannersButNoFullScreenBreak) {
    play(1, 1);
    const int banners = ads.bannerShows();
    gm().AllGPButtons("pause");
    EXPECT_EQ(ads.bannerShows() - banners, 4);
    EXPECT_EQ(video.showsOf("video"), 0);
    EXPECT_DOUBLE_EQ(engine::Time::timeScale(), 0.001);
}

// The panel and the time scale must not depend on the ad manager, so the scene is built without
// one.
TEST_F(CommandsTest, PauseWithoutAnAdManagerStillPauses) {
    play(3, 1, SceneOptions());
    gm().AllGPButtons("pause");
    EXPECT_TRUE(gm().GpPannels[0]->activeSelf());
    EXPECT_DOUBLE_EQ(engine::Time::timeScale(), 0.001);
}

TEST_F(CommandsTest, PausedRetryStillReloadsAcrossAFocusChange) {
    play(6, 1);
    gm().AllGPButtons("pause");
    gm().AllGPButtons("retry");
    EXPECT_TRUE(gm().loadingPanel->activeSelf());
    // Retry has to undo the pause's scale of 0.001 first, or the wait of about four game seconds
    // before the reload would take over an hour.
    EXPECT_DOUBLE_EQ(engine::Time::timeScale(), 1.0);
    runGame(1.0);
    engine->setFocus(false);
    // One second has run already, so these five real seconds would carry the wait past its end if
    // time without focus counted. The build count of 1 shows that it does not.
    clock->runReal(5.0);
    EXPECT_EQ(gameplayBuilds, 1);
    engine->setFocus(true);
    // With the second before the focus loss this makes 4.1 s, just past the four-second wait.
    runGame(3.1);
    EXPECT_EQ(gameplayBuilds, 2);
    EXPECT_EQ(store.readInt("LEVELNUMBER"), 6);
}

TEST_F(CommandsTest, MainGoesToTheMenuAtOnceAndPutsADemosSchemeBack) {
    // The player's own choice, tilt, must be stored before the level starts, so that the demo has
    // something to replace and to put back.
    store.writeInt("CONTROLS", 2);
    play(2, 1); // brake demo: touch buttons forced
    EXPECT_EQ(store.readInt("CONTROLS"), 0);
    gm().AllGPButtons("main");
    EXPECT_EQ(store.readInt("CONTROLS"), 2);
    EXPECT_TRUE(MainManager::tilt);
    // A single frame is enough for the menu to load; unlike "next" and "retry", "main" has no
    // four-second wait.
    clock->frames(1);
    EXPECT_EQ(menuLoads, 1);
    EXPECT_DOUBLE_EQ(engine::Time::timeScale(), 1.0);
}

// One press of "next": where it starts, what the store must hold afterwards and which way it ends.
// {20, 1, 21, 2, true} starts on level 20 in mode 1 and must store level 21 and mode 2.
struct NextCase {
    int level, mode;
    int storedLevel, storedMode; // afterwards
    bool reload;                 // gameplay again after 4 s; otherwise the card that every level is done
};

class NextCommand : public CommandsTest, public ::testing::WithParamInterface<NextCase> {};

// The new level and mode are stored at the command itself, before the wait. The loading panel and
// the card for finished levels exclude each other, so both are checked against the one reload
// flag.
TEST_P(NextCommand, AdvancesAcrossTheBands) {
    const NextCase& c = GetParam();
    play(c.level, c.mode);
    gm().AllGPButtons("next");
    EXPECT_EQ(store.readInt("LEVELNUMBER"), c.storedLevel);
    EXPECT_EQ(store.readInt("Mode"), c.storedMode);
    EXPECT_EQ(gm().loadingPanel->activeSelf(), c.reload);
    EXPECT_EQ(gm().allLevelsDonePanel->activeSelf(), !c.reload);
    clock->frames(1);
    if (!c.reload) {
        // Four seconds is as long as the reload takes in the other cases, so an unchanged build
        // count means that none was started.
        runGame(4.0);
        EXPECT_EQ(menuLoads, 0);
        EXPECT_EQ(gameplayBuilds, 1);
        return;
    }
    EXPECT_EQ(menuLoads, 0);
    runGame(4.0);
    EXPECT_EQ(gameplayBuilds, 2);
    // The second build must have used the stored number, not just have happened.
    EXPECT_EQ(builtLevels.back(), c.storedLevel);
}

// Levels 20, 40 and 75 are the last of modes 1, 2 and 3, so their next level also raises the mode.
// Levels 5 and 78 stay inside their mode, and 80 has no successor. The lambda names a case by its
// starting level, which must stay unique because GoogleTest rejects duplicate names.
INSTANTIATE_TEST_SUITE_P(Bands, NextCommand,
                         ::testing::Values(NextCase{5, 1, 6, 1, true}, NextCase{20, 1, 21, 2, true},
                                           NextCase{40, 2, 41, 3, true}, NextCase{75, 3, 76, 4, true},
                                           NextCase{78, 4, 79, 4, true}, NextCase{80, 4, 80, 4, false}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

// GpPannels is addressed by index throughout these tests: 0 is pause, 1 failure, 2 the reward and
// 3 the settings.
TEST_F(CommandsTest, SettingsPanelFreezesTheCarWhileOpen) {
    play(6, 1);
    gm().AllGPButtons("SETTINGSOPEN");
    EXPECT_TRUE(gm().GpPannels[3]->activeSelf());
    EXPECT_TRUE(kinematic());
    gm().AllGPButtons("SETTINGSCLOSE");
    EXPECT_FALSE(gm().GpPannels[3]->activeSelf());
    EXPECT_FALSE(kinematic());
}

TEST_F(CommandsTest, MusicSwitches) {
    play(6, 1);
    auto& music = game::Sound::instance->music();
    gm().AllGPButtons("SOUNDOFF");
    EXPECT_EQ(store.readInt("sound"), 0);
    EXPECT_FALSE(music.isPlaying());
    // The button on show is the one that offers the change: with the music off it is the "on"
    // button, and the other way round.
    EXPECT_TRUE(gm().musicOnBtn->activeSelf());
    EXPECT_FALSE(gm().musicOffBtn->activeSelf());
    gm().AllGPButtons("SOUNDON");
    EXPECT_TRUE(music.isPlaying());
    EXPECT_FALSE(gm().musicOnBtn->activeSelf());
    EXPECT_TRUE(gm().musicOffBtn->activeSelf());
}

TEST_F(CommandsTest, EffectsOffMakesNoClickAndTurningThemOnMakesNoneEither) {
    play(6, 1);
    const int clicks = plays("click");
    gm().AllGPButtons("SFXOFF");
    EXPECT_EQ(store.readInt("sfx"), 0);
    EXPECT_FALSE(MainManager::isSfxOn);
    EXPECT_TRUE(gm().sfxOnBtn->activeSelf());
    EXPECT_FALSE(gm().sfxOffBtn->activeSelf());
    gm().AllGPButtons("SFXON");
    // Neither the command that turns effects off nor the one that turns them back on has clicked,
    // so the count is still the one from before both.
    EXPECT_EQ(plays("click"), clicks);
    EXPECT_EQ(store.readInt("sfx"), 1);
    EXPECT_TRUE(MainManager::isSfxOn);
    EXPECT_FALSE(gm().sfxOnBtn->activeSelf());
    // Effects are on already this time, so the same command does click.
    gm().AllGPButtons("SFXON");
    EXPECT_EQ(plays("click"), clicks + 1);
}

// Ties a command to the number stored under CONTROLS and to the platform's scheme: 0 is touch
// buttons, 1 the steering wheel, 2 tilt.
struct SchemeCase {
    const char* command;
    int stored;
    Scheme scheme;
};

class SchemeCommand : public CommandsTest, public ::testing::WithParamInterface<SchemeCase> {};

TEST_P(SchemeCommand, StoresShowsAndDrivesTheScheme) {
    const SchemeCase& c = GetParam();
    // Stores a different scheme first, so the checks cannot pass on the starting state: 1 for the
    // buttons case, 0 for the other two.
    store.writeInt("CONTROLS", c.stored == 0 ? 1 : 0);
    play(6, 1);
    gm().AllGPButtons(c.command);
    EXPECT_EQ(store.readInt("CONTROLS"), c.stored);
    // The three flags are exclusive. For "STEERING", stored is 1, so steering alone is true, and
    // the radio marks and colours below follow the same pattern.
    EXPECT_EQ(MainManager::touchbtns, c.stored == 0);
    EXPECT_EQ(MainManager::steering, c.stored == 1);
    EXPECT_EQ(MainManager::tilt, c.stored == 2);
    EXPECT_EQ(platform::VehicleController::scheme(), c.scheme);
    EXPECT_EQ(gm().btnRadio->activeSelf(), c.stored == 0);
    EXPECT_EQ(gm().steeringRadio->activeSelf(), c.stored == 1);
    EXPECT_EQ(gm().tiltRadio->activeSelf(), c.stored == 2);
    const engine::Color on = gm().settingEnable, off = gm().settingDisable;
    EXPECT_EQ(gm().btnImg->color, c.stored == 0 ? on : off);
    EXPECT_EQ(gm().steeringImg->color, c.stored == 1 ? on : off);
    EXPECT_EQ(gm().tiltImg->color, c.stored == 2 ? on : off);
    // The car re-applies the flags every frame: the scheme holds.
    platform::VehicleController::setScheme(Scheme::TouchButtons == c.scheme ? Scheme::Tilt : Scheme::TouchButtons);
    clock->frames(1);
    EXPECT_EQ(platform::VehicleController::scheme(), c.scheme);
}

INSTANTIATE_TEST_SUITE_P(Schemes, SchemeCommand,
                         ::testing::Values(SchemeCase{"BUTTONS", 0, Scheme::TouchButtons},
                                           SchemeCase{"STEERING", 1, Scheme::SteeringWheel},
                                           SchemeCase{"TILT", 2, Scheme::Tilt}),
                         [](const auto& info) { return std::string(info.param.command); });

TEST_F(CommandsTest, RightDriveNoticeShowsForTwoAndAHalfSecondsWithoutRestarting) {
    play(6, 1);
    gm().AllGPButtons("RIGHTDRIVE");
    EXPECT_TRUE(gm().notification->activeSelf());
    runGame(2.0);
    // Sent while the notice is still up. It ends 2.55 s after the first command; a restarted timer
    // would have kept it until 4.5 s.
    gm().AllGPButtons("RIGHTDRIVE");
    runGame(0.55);
    EXPECT_FALSE(gm().notification->activeSelf());
}

TEST_F(CommandsTest, UnknownCommandChangesNothing) {
    play(6, 1);
    const auto writes = store.history().size();
    const int clicks = plays("click");
    // Commands match exactly, including case: "PAUSE" and "Resume" are not "pause" and "resume",
    // and an empty string is ignored too.
    for (const char* cmd : {"PAUSE", "", "Resume", "nextlevel"}) gm().AllGPButtons(cmd);
    EXPECT_EQ(store.history().size(), writes);
    EXPECT_EQ(plays("click"), clicks);
    EXPECT_DOUBLE_EQ(engine::Time::timeScale(), 1.0);
    EXPECT_FALSE(gm().isPaused);
    EXPECT_FALSE(gm().loadingPanel->activeSelf());
    EXPECT_EQ(menuLoads, 0);
}

TEST_F(CommandsTest, CameraButtonCyclesThroughTheFourViews) {
    play(6, 1);
    // Entry i belongs to press i, not to view i. The first press goes to view 1 with height 7, and
    // the fourth wraps round to view 0 with height 2.8. The negative distance of the third press
    // puts the camera on the opposite side of the car.
    const float heights[] = {7, 1.4f, 5, 2.8f};
    const float distances[] = {10, 4.1f, -6, 4.5f};
    for (int i = 0; i < 4; ++i) {
        gm().changeCamera();
        EXPECT_EQ(gm().cameraIndex, (i + 1) % 4);
        EXPECT_FLOAT_EQ(follow().height(), heights[i]);
        EXPECT_FLOAT_EQ(follow().distance(), distances[i]);
        EXPECT_FLOAT_EQ(follow().pitch(), 36.0f);
    }
    EXPECT_TRUE(GameManager::reverse_level);
}

// setHealthImage takes a hit index from zero and shows it counted from one: 0 gives "1/3", 2 gives
// "3/3".
TEST_F(CommandsTest, HitCounterShowsTheHitNumberAndPlaysTheHitSound) {
    play(6, 1);
    const char* shown[] = {"1/3", "2/3", "3/3"};
    for (int i = 0; i < 3; ++i) {
        gm().setHealthImage(i);
        EXPECT_EQ(gm().healthTxt->text, shown[i]);
    }
    EXPECT_EQ(plays("hit"), 3);
    // Written straight to the store, without a command, yet the next hit is silent: the stored
    // value decides when the sound is due.
    store.writeInt("sfx", 0);
    gm().setHealthImage(0);
    EXPECT_EQ(plays("hit"), 3);
}

TEST_F(CommandsTest, SkipHandsOverFromTheIntroFlight) {
    play(25, 2);
    // Shown by hand, so the check that skipping hides it holds whatever the level's start did with
    // the button.
    gm().skipBtn->setActive(true);
    gm().skipCameraAnimation();
    EXPECT_FALSE(gm().skipBtn->activeSelf());
    EXPECT_TRUE(gm()._controls->activeSelf());
    EXPECT_TRUE(gm().completeCam->activeSelf());
}

// The settings area and the one opened by callCustomAds are separate panels, and the latter stays
// hidden when asked for in a running level.
TEST_F(CommandsTest, SettingsPromotionAreaRotatesWhileOpen) {
    play(6, 1);
    gm().callCustomAdsSettings();
    EXPECT_TRUE(gm().customAdsPanelSetting->activeSelf());
    EXPECT_TRUE(game::CustomAdsManager::instance->animating);
    gm().disableCustomAdsSettings();
    EXPECT_FALSE(gm().customAdsPanelSetting->activeSelf());
    gm().callCustomAds();
    EXPECT_FALSE(gm().customAdsPanel->activeSelf());
}

} // namespace
} // namespace gameplaytest
