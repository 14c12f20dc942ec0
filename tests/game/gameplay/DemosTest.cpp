// The tutorial demos of the first levels: hints, locked controls, the forced
// scheme and the steering demo's slow motion.

#include "GameplayFixture.h"

#include "drive/Car.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/gameplay/GameManager.h"
#include "platform/VehicleController.h"
#include "game/car/BrakeLights.h"

namespace gameplaytest {
namespace {

using game::GameManager;

// Each test writes its stored settings before calling play(), because the scene's start-up works
// from them.
class DemosTest : public GameplayFixture {
protected:
    // loadGameplay already runs one frame, so a check placed straight after play() sees the
    // start-up state. A demo that begins a frame later needs one more clock->frames(1) first.
    void play(int level) {
        chooseLevel(level, 1);
        loadGameplay();
    }
};

TEST_F(DemosTest, SpeedDemoShowsTheAcceleratorHandAndLocksTheRest) {
    store.writeInt("CONTROLS", 1);
    play(1);
    clock->frames(1); // the demo itself starts on the frame after start-up
    // The fixture starts with hand 0 shown and the other six hidden, so this pair of checks proves
    // that the demo changed both.
    EXPECT_FALSE(gm().hands[0]->activeSelf());
    EXPECT_TRUE(gm().hands[5]->activeSelf());
    EXPECT_EQ(store.readInt("CONTROLS"), 0);
    EXPECT_EQ(platform::VehicleController::scheme(), platform::VehicleController::Scheme::TouchButtons);
    EXPECT_FALSE(gm().deactiveOnSpeedDemo[0]->activeSelf());
    EXPECT_FALSE(gm().rightBtn->get<engine::Image>()->enabled());
    gm().Player->get<game::BrakeLights>()->racePress();
    clock->frames(1);
    EXPECT_FALSE(gm().hands[5]->activeSelf());
}

TEST_F(DemosTest, ReverseDemoOnLevelThreeForcesTouchButtonsAndHidesControls) {
    store.writeInt("CONTROLS", 2);
    play(3);
    EXPECT_EQ(store.readInt("CONTROLS"), 0);
    EXPECT_TRUE(gm().isControlChanged);
    EXPECT_EQ(gm().defaultControlIndex, 2);
    EXPECT_FALSE(gm().deactiveReverseDemo[5]->activeSelf());
    for (int i : {0, 1, 2, 3, 12, 13}) EXPECT_FALSE(gm().deactiveReverseDemo[i]->get<engine::Image>()->enabled()) << i;
    EXPECT_TRUE(gm().hands[3]->activeSelf());
}

TEST_F(DemosTest, ReverseDemoOnLevelNineKeepsTheSchemeAndBringsTheControlsBack) {
    store.writeInt("CONTROLS", 2);
    play(9);
    EXPECT_EQ(store.readInt("CONTROLS"), 2);
    EXPECT_FALSE(gm().isControlChanged);
    clock->frames(1);
    gm().gearSlider->setValue(1);
    // No frame runs after the slider moves, so the images must come back within the slider's
    // callback. Index 1 is left out here; GearSelectorTest checks that one on the shift back to
    // drive.
    for (int i : {0, 2, 3, 12, 13}) EXPECT_TRUE(gm().deactiveReverseDemo[i]->get<engine::Image>()->enabled()) << i;
    EXPECT_TRUE(gm().rightBtn->get<engine::Image>()->enabled());
}

TEST_F(DemosTest, SteeringDemoRunsInSlowMotionUntilThePlayerSteers) {
    play(4);
    clock->frames(1);
    EXPECT_FALSE(gm().rightBtn->get<engine::Button>()->interactable);
    EXPECT_TRUE(gm().rightBtn->get<engine::Image>()->enabled()); // visible but locked
    gm().enableDirectionDemo();
    EXPECT_TRUE(gm().rightBtn->get<engine::Button>()->interactable);
    EXPECT_FALSE(gm().deactiveDirectionDemo[0]->get<engine::Image>()->enabled());
    EXPECT_FALSE(gm().deactiveDirectionDemo[6]->activeSelf());
    EXPECT_DOUBLE_EQ(engine::Time::timeScale(), 0.1);
    // At scale 0.1 a real second is about 0.1 seconds of game time. The scale must still be 0.1
    // afterwards, which shows that the slow motion does not simply time out.
    clock->runReal(1.0);
    EXPECT_DOUBLE_EQ(engine::Time::timeScale(), 0.1);
    // The one non-zero input is the steering value, so nothing else can be what ends the slow
    // motion.
    car().overrideControls(drive::DriveControls{0, 0, 0.5f});
    clock->runReal(0.1);
    EXPECT_DOUBLE_EQ(engine::Time::timeScale(), 1.0);
    EXPECT_FALSE(gm().hands[2]->activeSelf());
    EXPECT_TRUE(gm().deactiveDirectionDemo[6]->activeSelf());
}

TEST_F(DemosTest, SchemeIsRecordedOncePerLevel) {
    store.writeInt("CONTROLS", 1);
    play(2); // brake demo set-up forces touch buttons
    // By now CONTROLS holds the forced 0. Recording again would replace the player's 1 with 0, and
    // leaving through "main" would then restore the wrong scheme.
    gm().enableBrakeDemo(); // a second switch keeps the first record
    EXPECT_EQ(gm().defaultControlIndex, 1);
    gm().AllGPButtons("main");
    EXPECT_EQ(store.readInt("CONTROLS"), 1);
}

} // namespace
} // namespace gameplaytest
