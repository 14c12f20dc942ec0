// The real boot and menu scenes with the built-in house-ad services: the
// manager starts half a second into the boot, the menu's top banner is on
// screen once loaded, and a watched video pays the menu's 100 coins.

#include "HouseAdsRunFixture.h"

#include "content/boot/BootScene.h"
#include "content/boot/FrontEndSettings.h"
#include "content/menu/MenuScene.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Scene.h"
#include "engine/ui/Ui.h"
#include "game/menu/MainManager.h"
#include "platform/Services.h"
#include "platform/VehicleController.h"
#include "sdk/ads/LocalAdService.h"
#include "sdk/ads/LocalRewardedVideoService.h"
#include "sdk/device/FakeDevice.h"
#include "sdk/store/MemoryStore.h"
#include "game/ads/Ads_Manager.h"

#include <memory>

namespace {

class HouseAdsRunTest : public testsupport::HouseAdsRunFixture {
protected:
    void SetUp() override {
        HouseAdsRunFixture::SetUp();
        settings.ads.appId = "house-app";
        settings.ads.bannerUnitId = "house-banner";
        settings.ads.interstitialUnitId = "house-inter";
        settings.ads.rewardedGameId = "house-videos";
        settings.localAds.loadDelaySeconds = 0.5;
        settings.localAds.videoSeconds = 2.0;
        for (std::string* url : {&settings.promotion.bike, &settings.promotion.tank, &settings.promotion.cycle,
                                 &settings.promotion.shooting, &settings.links.storePage,
                                 &settings.links.developerPage, &settings.links.privacyPolicy})
            *url = "https://games.example/page";
        startServices();
        engine->scenes().registerScene(2, "gameplay stand-in", [](engine::Scene& s) { s.create("Stand-in"); });
    }
};

TEST_F(HouseAdsRunTest, FromBootToAPaidVideoInTheMenu) {
    load(content::buildBootScene, 0);
    clock->runGame(0.45);
    EXPECT_FALSE(ads->initialized()) << "the manager starts 0.5 s into the boot, not before";
    clock->runGame(0.1);
    ASSERT_TRUE(ads->initialized());
    EXPECT_EQ(ads->appId(), "house-app");
    EXPECT_EQ(videos->gameId(), "house-videos");
    // The loads finish 0.5 s later; their notifications come from the
    // service's thread, which the manual clock would otherwise outrun.
    clock->runReal(0.6);
    ads->waitForNotifications();

    ASSERT_TRUE(clock->runUntil([&] { return engine->scenes().activeIndex() == 1; }, 10.0));
    clock->runReal(0.5); // the menu's second step
    auto& manager = *game::Ads_Manager::Instance;
    ads->waitForNotifications();
    EXPECT_TRUE(manager.SmallBannerOnceLoaded);
    EXPECT_TRUE(ads->bannerShown(manager.smallbannerView)) << "the menu's top banner is on screen";
    EXPECT_FALSE(ads->bannerShown(manager.largebannerViewBL));

    // Coins for a video: open the offer, watch to the end.
    const int before = store.readInt("Coins");
    auto& menu = *game::MainManager::instance;
    ASSERT_TRUE(menu.callByName("openCoinsPanel"));
    ASSERT_TRUE(videos->isReady("rewardedVideo"));
    ASSERT_TRUE(menu.callByName("coinsOnVideo"));
    ASSERT_TRUE(videos->playing());
    clock->runReal(2.1);
    EXPECT_FALSE(videos->playing());
    EXPECT_EQ(store.readInt("Coins"), before + 100);
}

} // namespace
