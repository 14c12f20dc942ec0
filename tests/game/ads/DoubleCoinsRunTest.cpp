// The whole game with the built-in house-ad services, played by the scenario
// runner: boot, menu, level 1 driven by the autopilot, then the completion
// panel's double-coins button plays a rewarded video to its end and the
// stored and shown balance doubles.

#include "HouseAdsRunFixture.h"

#include "content/boot/BootScene.h"
#include "content/boot/FrontEndSettings.h"
#include "content/gameplay/Autopilot.h"
#include "content/menu/MenuScene.h"
#include "drive/DriverInput.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "game/menu/MainManager.h"
#include "game/boot/Sound.h"
#include "game/gameplay/GameManager.h"
#include "platform/Services.h"
#include "platform/VehicleController.h"
#include "runner/ScenarioRunner.h"
#include "sdk/ads/LocalAdService.h"
#include "sdk/ads/LocalRewardedVideoService.h"
#include "sdk/analytics/JsonLinesAnalytics.h"
#include "sdk/device/FakeDevice.h"
#include "sdk/store/MemoryStore.h"
#include "game/ads/Ads_Manager.h"
#include "support/MenuWalk.h"
#include "game/car/CarControls.h"
#include "game/props/Complete.h"
#include "game/props/Crash.h"

#include <memory>
#include <sstream>

namespace {

class DoubleCoinsRunTest : public testsupport::HouseAdsRunFixture {
protected:
    void SetUp() override {
        HouseAdsRunFixture::SetUp();
        // These delays fix the waits in the script below: a video of 2.0 s is followed by waits of
        // 2.2 s, and the 0.2 s load delay fits into the first wait of 0.6 s. They have to be set
        // before the services start, and changing one means adjusting the script.
        settings.localAds.loadDelaySeconds = 0.2;
        settings.localAds.interstitialCloseDelaySeconds = 0.5;
        settings.localAds.videoSeconds = 2.0;
        // Notifications on the main thread keep the manual clock in step.
        startServices(false);
        // Scene 2 is built with the autopilot, so the level finishes without steering commands in
        // the script.
        engine->scenes().registerScene(2, "gameplay", content::buildGameplaySceneWithAutopilot);
    }
};

TEST_F(DoubleCoinsRunTest, AFinishedVideoOnTheCompletionPanelDoublesTheStoredAndShownBalance) {
    store.writeInt("GAMESTART", 1);
    store.writeInt("Car0", 1);
    // The script's balances follow from this value: 70 + 50 for the level is 120, and doubling
    // gives 240. The store is filled before the boot scene loads, so the game starts with these
    // values.
    store.writeInt("Coins", 70);
    load(content::buildBootScene, 0);
    // Collects the runner's report, which is printed only if the scenario fails.
    std::ostringstream out;
    runner::ScenarioRunner run(*engine, &store, out);
    // Two videos play at the completion panel. The first belongs to the break and must leave the
    // balance at 120; only the one started by the DoubleCoins button pays. The two frames after it
    // let the reward, which is paid on a frame and not by the service's notification, reach the
    // store and the texts.
    const bool ok = run.runText("\n" + testsupport::bootToMainMenu() + testsupport::menuWalkToLevel(1) + R"(# the loading screen's full-screen break plays over the loading panel (its
# view is made at the first show, so the wait is by time: a 2 s video
# ready 0.2 s after the services start)
wait-real 0.6
expect-shown HouseAdVideo/RewardedVideo
wait-until-scene 2 6
wait-until-shown CompletePanel 60
expect-key Coins 120
# the completion panel's break, then the panel is free to use
wait-until-shown HouseAdVideo/RewardedVideo 1
wait-real 2.2
expect-hidden HouseAdVideo/RewardedVideo
expect-key Coins 120
expect-text CompletePanel/Card/Balance/Coins "120"
expect-text CompletePanel/Card/Reward "+50 coins"
tap CompletePanel/Card/DoubleCoins
expect-shown HouseAdVideo/RewardedVideo
wait-real 2.2
expect-hidden HouseAdVideo/RewardedVideo
frames 2
expect-key Coins 240
expect-text CompletePanel/Card/Balance/Coins "240"
expect-text CompletePanel/Card/Reward "Coins doubled: +120"
expect-hidden CompletePanel/Card/DoubleCoins
)",
                                "double-coins.scn");
    EXPECT_TRUE(ok) << out.str();
}

} // namespace
