// Level completion: the freeze, the timeline of the reward sequence, the
// stored progress and coins, and the double-coins video.

#include "GameplayFixture.h"

#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "game/menu/MainManager.h"
#include "game/gameplay/GameManager.h"
#include "platform/VehicleController.h"
#include "game/car/CarControls.h"

#include <climits>

namespace gameplaytest {
namespace {

using game::GameManager;

// Calls the completion directly instead of driving into the bay, then steps through its timeline:
// the celebration camera at 2.0 s, the reward panel and coins at 3.0 s, the ads at 3.2 s, and the
// cover panel gone at 3.3 s. Tests that need the end state run 3.5 s first.
class CompletionTest : public GameplayFixture {
protected:
    // No frame runs after completeAnimation(), so time zero of the sequence is the moment this
    // returns and frame counts in the tests start there.
    void park(int level, int mode, SceneOptions options = SceneOptions().ads()) {
        chooseLevel(level, mode);
        loadGameplay(std::move(options));
        gm().completeAnimation();
    }
    bool panelShown() { return gm().GpPannels[2]->activeSelf(); }
};

TEST_F(CompletionTest, ParkingFreezesTheCarLocksTheControlsAndRecordsProgressAtOnce) {
    // One below the level parked on, so the record has to rise from 12 to 13, and it must do so
    // before the reward panel appears.
    store.writeInt("LevelPlayed", 12);
    park(13, 1);
    GameManager& m = gm();
    EXPECT_TRUE(m.Player->get<engine::Rigidbody>()->isKinematic());
    EXPECT_EQ(m.parkingMat->color, (engine::Color{0, 1, 0, 1}));
    // The gear control is switched over to the demo slider, and both sliders are locked below, so
    // neither can move the car on.
    EXPECT_EQ(gear().geraBox.get(), m.gearSliderDemo.get());
    EXPECT_TRUE(obj("DemoGearPanel").activeSelf());
    EXPECT_EQ(plays("complete"), 1);
    EXPECT_TRUE(m.complete_Particle->activeSelf());
    EXPECT_FALSE(m.rightBtn->get<engine::Image>()->enabled());
    EXPECT_FALSE(m.leftBtn->get<engine::Image>()->enabled());
    EXPECT_FALSE(m.gearSlider->interactable);
    EXPECT_FALSE(m.gearSliderDemo->interactable);
    // The list is not treated alike: entry 0 stays on while entries 1 and 2 go off.
    EXPECT_TRUE(m.objstodeactive[0]->activeSelf());
    EXPECT_FALSE(m.objstodeactive[1]->activeSelf());
    EXPECT_FALSE(m.objstodeactive[2]->activeSelf());
    EXPECT_FALSE(m.objstodeactive[2]->get<engine::Image>()->enabled());
    EXPECT_EQ(store.readInt("LevelPlayed"), 13);
    EXPECT_FALSE(panelShown());
}

TEST_F(CompletionTest, RewardPanelAtThreeSecondsAdsAtThreePointTwo) {
    store.writeInt("Coins", 120);
    park(13, 1);
    GameManager& m = gm();
    const int bannerShowsBefore = ads.bannerShows();

    // Each step is checked one frame early and then on its frame, at 60 frames a second: 120
    // frames make 2.0 s, 180 make 3.0 s, 192 make 3.2 s and 198 make 3.3 s.
    clock->frames(119); // 1.983 s
    EXPECT_FALSE(m.anim_Cam->activeSelf());
    clock->frames(1); // 2.0 s: the celebration camera
    EXPECT_TRUE(m.anim_Cam->activeSelf());
    clock->frames(59);
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(store.readInt("Coins"), 120);
    clock->frames(1); // 3.0 s
    EXPECT_FALSE(m.anim_Cam->activeSelf());
    EXPECT_FALSE(m.complete_Particle->activeSelf());
    EXPECT_TRUE(panelShown());
    // A completion pays 50 coins: 120 + 50 = 170. The label and the store change on the same
    // frame.
    EXPECT_EQ(m.coinsTxt->text, "170");
    EXPECT_EQ(store.readInt("Coins"), 170);
    EXPECT_EQ(analytics.events.back(), "LevelComplete13");
    clock->frames(11);
    EXPECT_EQ(video.showsOf("video"), 0);
    clock->frames(1); // 3.2 s
    EXPECT_EQ(video.showsOf("video"), 1);
    EXPECT_EQ(ads.bannerShows() - bannerShowsBefore, 4);
    EXPECT_TRUE(m.completeDummyPanel->activeSelf());
    clock->frames(6); // 3.3 s
    EXPECT_FALSE(m.completeDummyPanel->activeSelf());
    EXPECT_FALSE(m.drovik_Cam->activeSelf());
    EXPECT_FALSE(m.completeCam->activeSelf());
}

TEST_F(CompletionTest, DoublingAFinishedVideoDoublesTheBalanceOnce) {
    store.writeInt("Coins", 120);
    // The placement must be ready before the button is pressed; otherwise the press only shows the
    // notice that there is no video.
    video.ready.insert("rewardedVideo");
    park(13, 1);
    runGame(3.5);
    gm().doubleYourCoins();
    clock->frames(1); // the ad manager hands the result over on its frame
    EXPECT_EQ(video.showsOf("rewardedVideo"), 1);
    // The whole balance is doubled, not just the reward: (120 + 50) * 2 = 340. The button then
    // goes, so the offer cannot be taken again.
    EXPECT_EQ(store.readInt("Coins"), 340);
    EXPECT_EQ(gm().coinsTxt->text, "340");
    EXPECT_FALSE(gm().doubleCoinsBtn->activeSelf());
}

TEST_F(CompletionTest, SkippedVideoPaysNothing) {
    store.writeInt("Coins", 120);
    video.ready.insert("rewardedVideo");
    video.result = platform::ShowResult::Skipped;
    park(13, 1);
    runGame(3.5);
    gm().doubleYourCoins();
    clock->frames(1);
    // Only the 50 coins for the level were paid. The button stays, so the player can try again.
    EXPECT_EQ(store.readInt("Coins"), 170);
    EXPECT_TRUE(gm().doubleCoinsBtn->activeSelf());
}

TEST_F(CompletionTest, BalanceNearTheLimitHoldsAtTheLargestValue) {
    // Adding 50 here would pass the largest 32-bit value, and signed overflow is undefined in C++.
    // The sum must stop at the limit, and so must the doubling, which is called directly here
    // without a video.
    store.writeInt("Coins", INT32_MAX - 10);
    park(13, 1);
    runGame(3.5);
    EXPECT_EQ(store.readInt("Coins"), INT32_MAX);
    gm().doubleCoinsReward();
    EXPECT_EQ(store.readInt("Coins"), INT32_MAX);
    EXPECT_EQ(gm().coinsTxt->text, std::to_string(INT32_MAX));
}

// Level 5 lies below the record of 13, so the record stays while the coins still rise from 170 to
// 220.
TEST_F(CompletionTest, ReplayPaysAgainAndNeverLowersProgress) {
    store.writeInt("Coins", 170);
    store.writeInt("LevelPlayed", 13);
    park(5, 1);
    runGame(3.5);
    EXPECT_EQ(store.readInt("Coins"), 220);
    EXPECT_EQ(store.readInt("LevelPlayed"), 13);
}

// Level 80 is above the stored 79, yet the record does not move: the last level is the exception
// to raising it.
TEST_F(CompletionTest, LastLevelIsNotRecorded) {
    store.writeInt("LevelPlayed", 79);
    park(80, 4);
    EXPECT_EQ(store.readInt("LevelPlayed"), 79);
}

TEST_F(CompletionTest, NoVideoShowsTheNoticeForTwoSecondsAndIgnoresRepeats) {
    park(13, 1);
    runGame(3.5);
    gm().doubleYourCoins();
    EXPECT_TRUE(gm().videoWarning->activeSelf());
    runGame(1.0);
    gm().doubleYourCoins(); // does not restart the 2 s
    // Two seconds after the first press. Had the second press restarted the notice, it would still
    // be up for another second.
    runGame(1.0);
    EXPECT_FALSE(gm().videoWarning->activeSelf());
}

TEST_F(CompletionTest, WithoutAnAdManagerTheCompletionGoesOnAndDoublingDoesNothing) {
    store.writeInt("Coins", 120);
    park(13, 1, SceneOptions());
    // Past 3.3 s, so the cover panel must be gone even though there is no ad manager to show
    // anything.
    runGame(3.4);
    EXPECT_TRUE(panelShown());
    EXPECT_FALSE(gm().completeDummyPanel->activeSelf());
    gm().doubleYourCoins();
    EXPECT_FALSE(gm().videoWarning->activeSelf());
    EXPECT_EQ(store.readInt("Coins"), 170);
}

TEST_F(CompletionTest, FocusLossHoldsTheSequence) {
    park(13, 1);
    runGame(1.0);
    engine->setFocus(false);
    clock->runReal(10.0);
    EXPECT_FALSE(panelShown());
    engine->setFocus(true);
    // With the second before the focus loss this is 2.9 s of game time, just short of the panel;
    // the next 0.2 s crosses 3.0 s. The ten real seconds between do not count.
    runGame(1.9);
    EXPECT_FALSE(panelShown());
    runGame(0.2);
    EXPECT_TRUE(panelShown());
}

// The stored number, the flags and the platform's scheme must all return to the steering wheel, or
// they would disagree with each other.
TEST_F(CompletionTest, DemoLevelPutsThePlayersSchemeBack) {
    store.writeInt("CONTROLS", 1);
    park(2, 1); // the brake demo forced touch buttons at start-up
    EXPECT_EQ(store.readInt("CONTROLS"), 1);
    EXPECT_TRUE(game::MainManager::steering);
    EXPECT_FALSE(game::MainManager::touchbtns);
    EXPECT_EQ(platform::VehicleController::scheme(), platform::VehicleController::Scheme::SteeringWheel);
}

TEST_F(CompletionTest, LevelWithoutADemoRestoresNothing) {
    store.writeInt("CONTROLS", 1);
    park(13, 1);
    EXPECT_FALSE(gm().isControlChanged);
    EXPECT_EQ(store.readInt("CONTROLS"), 1);
    // The stored wheel was taken at start and stays.
    EXPECT_TRUE(game::MainManager::steering);
    EXPECT_FALSE(game::MainManager::touchbtns);
}

TEST_F(CompletionTest, RetryReloadsTheSameLevelAfterFourSeconds) {
    park(13, 1);
    runGame(3.5);
    gm().AllGPButtons("retry");
    // The reload is due four seconds after the command: 3.9 s is too early and 4.1 s is past it.
    runGame(3.9);
    EXPECT_EQ(gameplayBuilds, 1);
    runGame(0.2);
    EXPECT_EQ(gameplayBuilds, 2);
    EXPECT_EQ(builtLevels, (std::vector<int>{13, 13}));
    // The car of the second build starts free, although completion had frozen the first one.
    EXPECT_EQ(gm().Player->get<engine::Rigidbody>()->isKinematic(), false);
}

} // namespace
} // namespace gameplaytest
