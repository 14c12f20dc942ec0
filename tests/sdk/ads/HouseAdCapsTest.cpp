// The caps a real network's dashboard would set, kept by the house-ad
// services on the engine's manual clock: no break in a run's first levels
// and minutes, one at most every so many seconds whichever service shows
// it, in a level only after a park; banners only at the listed placements.

#include "support/EngineFixture.h"

#include "engine/core/Scene.h"
#include "engine/loop/ManualClock.h"
#include "sdk/ads/HouseAdCaps.h"
#include "sdk/ads/LevelWatch.h"
#include "sdk/ads/LocalAdService.h"
#include "sdk/ads/LocalRewardedVideoService.h"
#include "sdk/analytics/JsonLinesAnalytics.h"
#include "sdk/device/FakeDevice.h"

#include <string>
#include <vector>

namespace {

using platform::AdPosition;
using platform::AdSize;

class HouseAdCapsTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Quarter-second frames: the caps count minutes.
        clock = std::make_unique<engine::ManualClock>(*engine, 0.25);
        load([](engine::Scene&) {});
    }
    // Caps with only the named ones in force.
    static sdk::Settings::AdCaps none() {
        sdk::Settings::AdCaps c;
        c.firstLevelsWithoutBreaks = 0;
        c.firstSecondsWithoutBreaks = 0;
        c.secondsBetweenBreaks = 0;
        c.onlyAfterParks = false;
        return c;
    }
    static sdk::Settings::LocalAds quick() {
        sdk::Settings::LocalAds o;
        o.loadDelaySeconds = 1.0;
        o.videoSeconds = 4.0;
        o.interstitialCloseDelaySeconds = 1.0;
        return o;
    }
    void levels(sdk::HouseAdCaps& caps, std::initializer_list<const char*> events) {
        for (const char* e : events) caps.levelEvent(e);
    }
    bool outside = false; // the game is away from its levels (the menu)
    sdk::FakeDevice device;
};

// The first three levels and the first three minutes of a run, counted
// apart: a break waits for both, and for the player to leave the third
// level (the completion of level 3 is still part of it).
TEST_F(HouseAdCapsTest, TheFirstLevelsAndTheFirstMinutesOfARunHaveNoBreak) {
    sdk::Settings::AdCaps c;
    c.onlyAfterParks = false;
    // Levels played quickly: the minutes hold the break back.
    sdk::HouseAdCaps quickPlayer(c, [this] { return outside; });
    levels(quickPlayer, {"LevelStart1", "LevelStart2", "LevelStart3", "LevelStart4"});
    EXPECT_EQ(quickPlayer.whyNoBreak(), "the first 180 s of play");
    clock->runReal(179.75);
    EXPECT_FALSE(quickPlayer.allowsBreak());
    clock->runReal(0.25);
    EXPECT_TRUE(quickPlayer.allowsBreak());

    // The minutes gone: the levels hold it back, until the player leaves
    // the third for the menu (its completion is still part of it).
    sdk::HouseAdCaps caps(c, [this] { return outside; });
    outside = true;
    EXPECT_EQ(caps.whyNoBreak(), "the first 3 levels") << "not even before the first level";
    outside = false;
    levels(caps, {"LevelStart1", "LevelComplete1", "LevelStart2", "LevelFail2", "LevelStart2", "LevelComplete2"});
    EXPECT_EQ(caps.levelsStarted(), 3) << "a retry is a level played";
    EXPECT_EQ(caps.whyNoBreak(), "the first 3 levels") << "still in the third level";
    outside = true;
    EXPECT_EQ(caps.whyNoBreak(), "") << "on the way from the menu to the fourth";
}

// In a level a break follows only a park: not the start, not a failure, not
// a pause; the menu's way to the next level may have one after either.
TEST_F(HouseAdCapsTest, InALevelABreakFollowsOnlyAPark) {
    struct Case {
        std::vector<const char*> events;
        bool outside;
        bool onlyAfterParks;
        const char* why;
    };
    const std::vector<Case> cases{
        {{"LevelStart9"}, false, true, "a level not parked yet"},
        {{"LevelStart9", "LevelFail9"}, false, true, "right after a failure"},
        {{"LevelStart9", "LevelComplete9"}, false, true, ""},
        {{"LevelStart9", "LevelComplete9", "LevelStart10"}, false, true, "a level not parked yet"},
        {{"LevelStart9", "LevelFail9"}, true, true, ""},
        {{"LevelStart9", "LevelFail9"}, false, false, ""},
        {{"LevelStart9", "LevelAbandoned9", "Other"}, false, true, "a level not parked yet"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::PrintToString(k.events) + (k.outside ? " outside" : " inside"));
        sdk::Settings::AdCaps c = none();
        c.onlyAfterParks = k.onlyAfterParks;
        outside = k.outside;
        sdk::HouseAdCaps caps(c, [this] { return outside; });
        for (const char* e : k.events) caps.levelEvent(e);
        EXPECT_EQ(caps.whyNoBreak(), k.why);
    }
    sdk::Settings::AdCaps off;
    off.enabled = false;
    sdk::HouseAdCaps caps(off, [] { return false; });
    EXPECT_TRUE(caps.allowsBreak()) << "switched off, nothing is capped";
    EXPECT_TRUE(caps.fillsBanner(AdSize::Banner, AdPosition::BottomRight));
}

// 120 s between breaks, counted from the one shown, whether the video
// service or the interstitial showed it; the paid video the player asks
// for is never held back.
TEST_F(HouseAdCapsTest, BreaksComeAtMostOnceEveryTwoMinutesFromEitherService) {
    sdk::Settings::AdCaps c = none();
    c.secondsBetweenBreaks = 120;
    sdk::HouseAdCaps caps(c, [] { return true; });
    sdk::LocalAdService ads(device, quick(), false, &caps);
    sdk::LocalRewardedVideoService videos(device, quick(), &caps);
    ads.initialize("app");
    videos.initialize("game", true);
    auto interstitial = ads.createInterstitial("unit");
    ads.loadInterstitial(interstitial, {});
    clock->runReal(1.0);
    ASSERT_TRUE(videos.isReady("video"));
    ASSERT_TRUE(ads.interstitialLoaded(interstitial));

    const double shownAt = engine::Clock::toSeconds(engine->clock().realNs());
    videos.show("video");
    ASSERT_TRUE(videos.playing());
    clock->runReal(5.0); // the video ends, the next one is ready
    EXPECT_TRUE(videos.isReady("rewardedVideo")) << "the paid video is the player's choice";
    EXPECT_FALSE(videos.isReady("video"));
    EXPECT_FALSE(ads.interstitialLoaded(interstitial)) << "the interstitial is held back too";
    ads.showInterstitial(interstitial);
    EXPECT_TRUE(ads.interstitialView() == nullptr || !ads.interstitialView()->activeSelf());

    clock->runReal(shownAt + 119.75 - engine::Clock::toSeconds(engine->clock().realNs()));
    EXPECT_FALSE(videos.isReady("video"));
    EXPECT_FALSE(ads.interstitialLoaded(interstitial));
    clock->runReal(0.25);
    ASSERT_TRUE(ads.interstitialLoaded(interstitial)) << "120 s after the last break";
    ads.showInterstitial(interstitial);
    ASSERT_NE(ads.interstitialView(), nullptr);
    EXPECT_TRUE(ads.interstitialView()->activeSelf());
    EXPECT_FALSE(videos.isReady("video")) << "the interstitial starts the next 120 s";
    clock->runReal(119.5);
    EXPECT_FALSE(videos.isReady("video"));
    clock->runReal(0.5);
    EXPECT_TRUE(videos.isReady("video"));
}

// The level events reach the caps on their way to the analytics service,
// which still gets every one.
TEST_F(HouseAdCapsTest, TheCapsLearnTheLevelsFromTheAnalyticsOnTheirWay) {
    sdk::RecordingAnalytics analytics;
    sdk::Settings::AdCaps c = none();
    c.firstLevelsWithoutBreaks = 1;
    c.onlyAfterParks = true;
    sdk::HouseAdCaps caps(c, [] { return false; });
    sdk::LevelWatch watch(analytics, caps);
    for (const char* e : {"LevelStart1", "LevelComplete1", "LevelStart2", "LevelFail2"}) watch.logEvent(e);
    EXPECT_EQ(analytics.events, (std::vector<std::string>{"LevelStart1", "LevelComplete1", "LevelStart2", "LevelFail2"}));
    EXPECT_EQ(caps.levelsStarted(), 2);
    EXPECT_EQ(caps.whyNoBreak(), "right after a failure");
}

// Only the listed placements get an ad; the others fail to load, as with
// no ad to serve, and never show.
TEST_F(HouseAdCapsTest, OnlyTheListedBannerPlacementsAreFilled) {
    sdk::Settings::AdCaps c = none();
    c.bannerPlacements = {"banner@top", "rectangle@bottom-left"};
    sdk::HouseAdCaps caps(c, [] { return true; });
    sdk::LocalAdService ads(device, quick(), false, &caps);
    ads.initialize("app");
    struct Placement {
        AdSize size;
        AdPosition at;
        bool filled;
    };
    const std::vector<Placement> placements{
        {AdSize::Banner, AdPosition::Top, true},
        {AdSize::Banner, AdPosition::TopRight, false},
        {AdSize::Banner, AdPosition::BottomRight, false},
        {AdSize::MediumRectangle, AdPosition::BottomLeft, true},
        {AdSize::MediumRectangle, AdPosition::TopLeft, false},
        {AdSize::MediumRectangle, AdPosition::BottomRight, false},
    };
    std::vector<std::string> heard(placements.size());
    std::vector<platform::BannerHandle> banners;
    for (std::size_t i = 0; i < placements.size(); ++i) {
        auto b = ads.createBanner("unit", placements[i].size, placements[i].at);
        ads.setBannerHandlers(b, {[&heard, i] { heard[i] = "loaded"; }, [&heard, i] { heard[i] = "failed"; }, {}});
        ads.loadBanner(b, {});
        ads.showBanner(b);
        banners.push_back(b);
    }
    clock->runReal(1.25);
    for (std::size_t i = 0; i < placements.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(heard[i], placements[i].filled ? "loaded" : "failed");
        EXPECT_EQ(ads.bannerShown(banners[i]), placements[i].filled);
    }
}

} // namespace
