// Level start-up: what the controller builds from the stored record, in
// which order, and where a bad record stops it.

#include "GameplayFixture.h"

#include "drive/Car.h"
#include "drive/FollowCamera.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioSource.h"
#include "engine/time/Time.h"
#include "game/boot/Sound.h"
#include "game/gameplay/GameManager.h"
#include "game/car/CarControls.h"

namespace gameplaytest {
namespace {

using game::GameManager;

// Loads the gameplay scene for a chosen level, mode and car, and reads back what start-up left
// behind: active objects, labels, built levels, analytics events and sound. chooseLevel has to
// come before loadGameplay, which acts on the stored choice. The tests with a bad record use the
// same marks to find the stopping point: steps before it have left their results, later ones still
// show defaults. The last tests cover time scale and audio pause, which are global and change with
// window focus and the pause button.
class StartupTest : public GameplayFixture {};

TEST_F(StartupTest, BuildsTheChosenCarLevelAndModeInOrder) {
    chooseLevel(7, 1, 1);
    loadGameplay(SceneOptions().ads());

    GameManager& m = gm();
    // Compares addresses, so Player must be the very object in the scene and not merely one like
    // it.
    EXPECT_EQ(m.Player.get(), &obj("Car1"));
    EXPECT_TRUE(obj("Car1").activeSelf());
    EXPECT_FALSE(obj("Car0").activeSelf());
    EXPECT_FLOAT_EQ(m.carOriginalSpeed, 50.0f);
    EXPECT_FALSE(gear().geraSound->enabled());
    EXPECT_EQ(m.currentLevel, 7);
    EXPECT_EQ(builtLevels, std::vector<int>{7});
    ASSERT_NE(scene().find("Level7"), nullptr);
    // The level's root is placed at z equal to its number, which shows that the template was built
    // for level 7.
    EXPECT_FLOAT_EQ(scene().find("Level7")->transform().position().z, 7.0f);
    EXPECT_FALSE(m.barrier->activeSelf());
    auto* cam = m.completeCam->get<drive::FollowCamera>();
    EXPECT_FLOAT_EQ(cam->height(), 2.8f);
    EXPECT_FLOAT_EQ(cam->distance(), 4.5f);
    EXPECT_FLOAT_EQ(cam->pitch(), 36.0f);
    EXPECT_TRUE(m.completeCam->activeSelf());
    EXPECT_EQ(m.levelNo->text, "7");
    EXPECT_EQ(m.cameraIndex, 0);
    EXPECT_FLOAT_EQ(game::Sound::instance->music().volume(), 0.3f);
    EXPECT_TRUE(game::Sound::instance->music().isPlaying());
    EXPECT_EQ(analytics.events, std::vector<std::string>{"LevelStart7"});
    // The last step ran: the ad manager was asked to hide the leftovers.
    EXPECT_FALSE(ads.calls.empty());
    // Mode 1's scenery only.
    EXPECT_TRUE(obj("Mode0").activeSelf());
    // Mode numbers start at 1 and the scenery names at 0, so mode 1 shows Mode0 and the other
    // three stay hidden.
    for (const char* other : {"Mode1", "Mode2", "Mode3"}) EXPECT_FALSE(obj(other).activeSelf()) << other;
}

TEST_F(StartupTest, ClearsTheStaticsThePreviousLevelLeft) {
    // Dirtied before loading, so the false below can only come from start-up clearing it.
    GameManager::isRacePressed = true;
    chooseLevel(6, 1);
    loadGameplay();
    EXPECT_FALSE(GameManager::isRacePressed);
    EXPECT_FALSE(GameManager::reverse_level);
}

TEST_F(StartupTest, CarWithoutAnEntryStopsStartUpBeforeTheLevel) {
    // Car 5 has no entry. The level number is still 0 and the gear sound still enabled afterwards,
    // which places the stop before both of those steps.
    chooseLevel(7, 1, 5);
    loadGameplay();
    EXPECT_TRUE(builtLevels.empty());
    EXPECT_TRUE(analytics.events.empty());
    EXPECT_EQ(gm().levelNo->text, "");
    EXPECT_EQ(gm().currentLevel, 0);
    EXPECT_TRUE(gear().geraSound->enabled()); // step 4 never ran
}

TEST_F(StartupTest, LevelWithoutATemplateKeepsTheEarlierStepsOnly) {
    // Here the car is valid and only the level is not. The car is active, its speed is set and
    // currentLevel is already 81, so the stop comes later than with a missing car: at building the
    // level, before the label and the analytics.
    chooseLevel(81, 4);
    loadGameplay();
    EXPECT_TRUE(obj("Car0").activeSelf());
    EXPECT_FLOAT_EQ(gm().carOriginalSpeed, 40.0f);
    EXPECT_EQ(gm().currentLevel, 81);
    EXPECT_TRUE(builtLevels.empty());
    EXPECT_EQ(gm().levelNo->text, "");
    EXPECT_TRUE(analytics.events.empty());
}

TEST_F(StartupTest, NoMusicKeeperStopsBeforeTheAnalytics) {
    chooseLevel(7, 1);
    // The level is built without the music keeper but no event is sent, which fixes the order as
    // level, then music, then analytics.
    loadGameplay(SceneOptions().sound(false));
    EXPECT_EQ(builtLevels, std::vector<int>{7});
    EXPECT_TRUE(analytics.events.empty());
}

TEST_F(StartupTest, ModeWithoutSceneryHidesThemAll) {
    // Mode 0 matches none of the scenery objects. Unlike a missing car or level, this does not
    // stop start-up, and the level is still built.
    chooseLevel(7, 0);
    loadGameplay();
    for (const char* m : {"Mode0", "Mode1", "Mode2", "Mode3"}) EXPECT_FALSE(obj(m).activeSelf()) << m;
    EXPECT_EQ(builtLevels, std::vector<int>{7});
}

// One row of the table below: the level and mode to load, then whether the barrier, the follow
// camera, the driving controls and the reverse hint (hands[3]) are active straight after loading.
struct LevelLook {
    int level;
    int mode;
    bool barrier;
    bool followCamera;
    bool controls;
    bool reverseHand;
};

class StartupByLevel : public GameplayFixture, public ::testing::WithParamInterface<LevelLook> {};

TEST_P(StartupByLevel, ShowsWhatTheLevelOpensWith) {
    const LevelLook& c = GetParam();
    chooseLevel(c.level, c.mode);
    loadGameplay();
    EXPECT_EQ(gm().barrier->activeSelf(), c.barrier);
    EXPECT_EQ(gm().completeCam->activeSelf(), c.followCamera);
    EXPECT_EQ(gm()._controls->activeSelf(), c.controls);
    EXPECT_EQ(gm().hands[3]->activeSelf(), c.reverseHand);
}

// Rows 20 and 21, and 40 and 41, stand on either side of a change of mode. In mode 2 the level
// opens without the follow camera or controls; in mode 3 both are back. The test name is made from
// the level alone, so a level may appear only once: GoogleTest requires unique names.
INSTANTIATE_TEST_SUITE_P(Levels, StartupByLevel,
                         ::testing::Values(LevelLook{2, 1, true, true, true, false},
                                           LevelLook{3, 1, false, true, true, true},
                                           LevelLook{9, 1, false, true, true, true},
                                           LevelLook{20, 1, false, true, true, false},
                                           LevelLook{21, 2, false, false, false, false},
                                           LevelLook{40, 2, false, false, false, false},
                                           LevelLook{41, 3, false, true, true, false}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST_F(StartupTest, BayStartsInItsDefaultColourAfterAParkedLevel) {
    // The shared material still holds the green of the last completion.
    engine::Assets::material("ParkingBay")->color = {0, 1, 0, 1};
    // The material is coloured before the load because it is shared by name and outlives a level;
    // start-up has to reset it.
    chooseLevel(7, 1);
    loadGameplay();
    EXPECT_EQ(gm().parkingMat->color, (engine::Color{1, 1, 0.9f, 1}));
}

TEST_F(StartupTest, FocusLossFreezesAndReturnRestoresNormalSpeed) {
    chooseLevel(7, 1);
    loadGameplay();
    engine->setFocus(false);
    EXPECT_DOUBLE_EQ(engine::Time::timeScale(), 0.0);
    EXPECT_TRUE(engine::AudioListener::paused());
    engine->setFocus(true);
    EXPECT_DOUBLE_EQ(engine::Time::timeScale(), 1.0);
    EXPECT_FALSE(engine::AudioListener::paused());

    // The steering demo's slow motion ends on return too.
    engine::Time::setTimeScale(0.1);
    // Regaining focus sets the scale to 1 rather than bringing back the earlier value: it goes
    // from 0.1 to 0 and then to 1.
    engine->setFocus(false);
    engine->setFocus(true);
    EXPECT_DOUBLE_EQ(engine::Time::timeScale(), 1.0);
}

TEST_F(StartupTest, PausedLevelStaysFrozenAcrossAFocusChangeUntilResume) {
    chooseLevel(7, 1);
    loadGameplay();
    // The pause comes before the focus change, so the scale is already 0 when focus is lost.
    // Returning must not take the player's pause for the focus freeze: sound is released, but time
    // waits for resume.
    gm().AllGPButtons("pause");
    engine->setFocus(false);
    engine->setFocus(true);
    EXPECT_DOUBLE_EQ(engine::Time::timeScale(), 0.0);
    EXPECT_FALSE(engine::AudioListener::paused());
    gm().AllGPButtons("resume");
    EXPECT_DOUBLE_EQ(engine::Time::timeScale(), 1.0);
}

} // namespace
} // namespace gameplaytest
