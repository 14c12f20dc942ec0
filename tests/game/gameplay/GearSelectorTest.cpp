// The gear selector: D and R from the slider, the reverse view and top
// speed, the camera button's carry-over, and normal mode.

#include "GameplayFixture.h"

#include "drive/Car.h"
#include "drive/FollowCamera.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "game/gameplay/GameManager.h"
#include "game/car/CarControls.h"

namespace gameplaytest {
namespace {

using game::GameManager;

const engine::Color green{0, 1, 0, 1};
const engine::Color white{1, 1, 1, 1};

class GearSelectorTest : public GameplayFixture {
protected:
    // Two frames have run when this returns, one in loadGameplay and one here, so demos that begin
    // a frame after start-up are already under way.
    void play(int level) {
        chooseLevel(level, 1);
        loadGameplay();
        clock->frames(1);
    }
    // Goes through the slider and not straight to the selector, so the callback wired in the
    // fixture is tested as well.
    void shift(float value) { gm().gearSlider->setValue(value); }
    drive::FollowCamera& follow() { return *gm().completeCam->get<drive::FollowCamera>(); }
    engine::Rigidbody& body() { return *gm().Player->get<engine::Rigidbody>(); }
    // In reverse the odd entries are shown and the even ones hidden, in both lists. All six are
    // checked, so a half-finished switch matches neither this nor driveShown, and one is not
    // simply the negation of the other.
    bool reverseShown() {
        auto& g = gear();
        return !g.controlsBtns[0]->activeSelf() && g.controlsBtns[1]->activeSelf() && !g.gearBtns[0]->activeSelf() &&
               g.gearBtns[1]->activeSelf() && !g.gearBtns[2]->activeSelf() && g.gearBtns[3]->activeSelf();
    }
    bool driveShown() {
        auto& g = gear();
        return g.controlsBtns[0]->activeSelf() && !g.controlsBtns[1]->activeSelf() && g.gearBtns[0]->activeSelf() &&
               !g.gearBtns[1]->activeSelf() && g.gearBtns[2]->activeSelf() && !g.gearBtns[3]->activeSelf();
    }
};

TEST_F(GearSelectorTest, ReverseThenDrive) {
    play(6);
    std::vector<std::string> lines;
    engine::Log::setSink([&](engine::LogLevel, std::string_view m) { lines.emplace_back(m); });
    // Start-up may already have played the clip, so the later check compares against this count
    // and not against zero.
    const int gearPlays = plays("gear");

    shift(1);
    // The sink holds a reference to the local list, so it has to be removed before the test
    // returns.
    engine::Log::setSink({});
    EXPECT_TRUE(reverseShown());
    EXPECT_EQ(gear().R->color, green);
    EXPECT_EQ(gear().D->color, white);
    EXPECT_EQ(gear().N->color, white);
    EXPECT_EQ(gear().P->color, white);
    EXPECT_FLOAT_EQ(follow().height(), 5.0f);
    EXPECT_FLOAT_EQ(follow().distance(), -6.0f);
    EXPECT_FLOAT_EQ(follow().pitch(), 36.0f);
    EXPECT_FLOAT_EQ(car().topSpeed(), 45.0f);
    EXPECT_TRUE(gear().geraSound->enabled());
    EXPECT_GT(plays("gear"), gearPlays);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "enable reverse"), lines.end());

    // Disabled by hand, so that the final check can pass only if the shift to drive enables it
    // again.
    gm().deactiveReverseDemo[1]->get<engine::Image>()->setEnabled(false);
    shift(0);
    EXPECT_TRUE(driveShown());
    EXPECT_EQ(gear().D->color, green);
    EXPECT_EQ(gear().R->color, white);
    EXPECT_FLOAT_EQ(follow().height(), 2.8f);
    EXPECT_FLOAT_EQ(follow().distance(), 4.5f);
    EXPECT_FLOAT_EQ(car().topSpeed(), 40.0f);
    EXPECT_TRUE(gm().deactiveReverseDemo[1]->get<engine::Image>()->enabled());
}

TEST_F(GearSelectorTest, OtherPositionsOnlyEnableTheGearSound) {
    play(6);
    // The colour is saved before the shifts because the test is about nothing changing, whatever
    // the start-up colour is.
    const auto d = gear().D->color;
    for (float v : {2.0f, 3.0f}) {
        shift(v);
        EXPECT_TRUE(gear().geraSound->enabled());
        EXPECT_EQ(gear().D->color, d);
        EXPECT_TRUE(driveShown());
        EXPECT_FLOAT_EQ(follow().height(), 2.8f);
        EXPECT_FLOAT_EQ(car().topSpeed(), 40.0f);
    }
}

TEST_F(GearSelectorTest, CameraButtonViewHoldsInReverseUntilDrive) {
    play(6);
    gm().changeCamera(); // 7, 10
    // Reverse keeps the 7 and 10 chosen by the camera button but still raises the top speed to 45.
    // Drive then clears reverse_level, so the second shift into reverse gets the usual 5 and -6.
    shift(1);
    EXPECT_FLOAT_EQ(follow().height(), 7.0f);
    EXPECT_FLOAT_EQ(follow().distance(), 10.0f);
    EXPECT_FLOAT_EQ(car().topSpeed(), 45.0f);
    shift(0);
    EXPECT_FALSE(GameManager::reverse_level);
    EXPECT_FLOAT_EQ(follow().height(), 2.8f);
    shift(1);
    EXPECT_FLOAT_EQ(follow().height(), 5.0f);
    EXPECT_FLOAT_EQ(follow().distance(), -6.0f);
}

class ReverseHint : public GearSelectorTest, public ::testing::WithParamInterface<int> {};

// Levels 3 and 9 move the hint from the gear selector to the accelerator.
TEST_P(ReverseHint, FollowsReverseOnTheDemoLevelsOnly) {
    const int level = GetParam();
    play(level);
    const bool demo = level == 3 || level == 9;
    EXPECT_EQ(gm().hands[3]->activeSelf(), demo);
    shift(1);
    EXPECT_FALSE(gm().hands[3]->activeSelf());
    EXPECT_EQ(gm().hands[5]->activeSelf(), demo);
}

// Level 6 is the counterexample: it has no reverse demo, so neither hint may appear there before
// or after the shift.
INSTANTIATE_TEST_SUITE_P(Levels, ReverseHint, ::testing::Values(3, 9, 6));

TEST_F(GearSelectorTest, LevelStartedWithTheCameraFlagStillSetOpensInReverse) {
    GameManager::reverse_level = true;
    play(6);
    EXPECT_TRUE(reverseShown());
    EXPECT_FALSE(GameManager::reverse_level); // cleared by the controller's start-up afterwards
}

TEST_F(GearSelectorTest, NoGearSoundWithEffectsOff) {
    // Written before play(), so the count of zero at the end covers start-up as well as the three
    // shifts.
    store.writeInt("sfx", 0);
    play(6);
    for (float v : {1.0f, 0.0f, 1.0f}) shift(v);
    EXPECT_EQ(plays("gear"), 0);
}

TEST_F(GearSelectorTest, NormalModeBringsTheCarToRestThenDriveReleasesIt) {
    play(6);
    // A distinctive starting drag, so that the last checks can tell a restored value from a
    // default one.
    body().setDrag(0.25f);
    gear().enableNormalMode();
    clock->frames(100);
    // Drag grows by about 0.01 a frame, so 101 steps give 0.25 + 1.01 = 1.26; the tolerance of
    // 0.02 allows for two steps either way.
    EXPECT_NEAR(body().drag(), 0.25f + 0.01f * 101, 0.02f);
    EXPECT_FALSE(body().isKinematic());
    // Going from 0.25 to 30 at 0.01 a step takes about 2975 steps, so 3100 frames in all are
    // enough to reach the point where the body becomes kinematic.
    clock->frames(3000);
    EXPECT_GE(body().drag(), 30.0f);
    EXPECT_TRUE(body().isKinematic());
    // Long after the sequence ended, a gear still releases the car.
    clock->frames(60);
    shift(1);
    EXPECT_FLOAT_EQ(body().drag(), 0.25f);
    EXPECT_FALSE(body().isKinematic());
}

TEST_F(GearSelectorTest, DisablingNormalModeBeforeItStartedChangesNothing) {
    play(6);
    body().setDrag(3.0f);
    // No drag has been saved at this point, so neither this call nor the shift below may write one
    // back over the 3.0.
    gear().disableNormalMode();
    EXPECT_FLOAT_EQ(body().drag(), 3.0f);
    shift(1);
    EXPECT_FLOAT_EQ(body().drag(), 3.0f);
}

} // namespace
} // namespace gameplaytest
