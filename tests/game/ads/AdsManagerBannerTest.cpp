/*
 * Checks how the ad manager requests, shows, hides and drops its eight banner placements, with a
 * recording service standing in for the ad network. A test boots scene 0 through the fixture,
 * calls the manager or fires notifications by handle id, then compares the recorded service calls.
 * Banner ids follow request order from 1, so the placement at index i in placements() appears as i
 * + 1 in strings such as "show 3". An online boot already fills the record, which is why several
 * tests clear it before the step they examine.
 */
#include "game/ads/AdsManagerFixture.h"

#include <thread>

namespace {

using adtest::AdsManagerFixture;
using platform::AdPosition;
using platform::AdSize;
using Sleep = platform::Device::SleepTimeout;

class AdsManagerBannerTest : public AdsManagerFixture {};

TEST_F(AdsManagerBannerTest, WakeKeepsTheScreenOnAndTheFirstManagerSurvivesLoads) {
    auto& first = boot();
    EXPECT_EQ(device.sleepTimeout, Sleep::Never);
    EXPECT_EQ(game::Ads_Manager::Instance.tryGet(), &first);

    // The boot scene again: its copy wakes, finds the first and removes itself.
    engine->scenes().load(0);
    // The load and the copy's removal get a few frames to settle before managers are counted.
    clock->frames(3);
    ASSERT_TRUE(game::Ads_Manager::Instance);
    EXPECT_EQ(game::Ads_Manager::Instance.tryGet(), &first);
    // The record covers the whole run, so the single entry is the first manager's own start at
    // boot.
    EXPECT_EQ(ads.count("initialize app"), 1) << "the copy must never start";
    int managers = 0;
    // Walks all live scenes, because the manager that survived the load need not sit in the
    // reloaded scene.
    engine->forEachLiveScene([&](engine::Scene& s) {
        for (const auto& o : s.objects())
            if (o->get<game::Ads_Manager>()) ++managers;
    });
    EXPECT_EQ(managers, 1);
}

TEST_F(AdsManagerBannerTest, StartOnlineRequestsTheEightPlacementsHiddenThenTheInterstitial) {
    auto& m = boot();
    EXPECT_TRUE(m.isAdInitialized);
    EXPECT_TRUE(m.isInternet);
    const std::vector<adtest::BannerCall> expected{
        {"banner", AdSize::Banner, AdPosition::Top},
        {"banner", AdSize::Banner, AdPosition::BottomRight},
        {"banner", AdSize::Banner, AdPosition::TopRight},
        {"banner", AdSize::Banner, AdPosition::TopLeft},
        {"banner", AdSize::Banner, AdPosition::TopRight}, // largebannerView is a standard banner
        {"banner", AdSize::MediumRectangle, AdPosition::TopLeft},
        {"banner", AdSize::MediumRectangle, AdPosition::BottomRight},
        {"banner", AdSize::MediumRectangle, AdPosition::BottomLeft},
    };
    // Fatal on purpose: the loop below indexes both lists with the same i and would read past the
    // end if they differed in length.
    ASSERT_EQ(ads.banners.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(placements()[i].name);
        EXPECT_EQ(ads.banners[i].unit, expected[i].unit);
        EXPECT_EQ(ads.banners[i].size, expected[i].size);
        EXPECT_EQ(ads.banners[i].position, expected[i].position);
    }
    // The full sequence has 36 entries: one initialisation, four steps for each of the eight
    // banners, and three for the interstitial. The create step carries no number, while the steps
    // after it name the banner by its id.
    std::vector<std::string> calls{"initialize app"};
    for (int b = 1; b <= 8; ++b)
        for (const char* step : {"create banner", "attach ", "load ", "hide "})
            calls.push_back(step == std::string("create banner") ? step : step + std::to_string(b));
    // Interstitial ids start at 1001, so they cannot be confused with banner ids 1 to 8.
    calls.insert(calls.end(), {"create interstitial", "attach interstitial 1001", "load interstitial 1001"});
    // Comparing whole lists also pins the order: each banner is attached before it loads, and
    // hidden before the next one is created.
    EXPECT_EQ(ads.calls, calls);
    EXPECT_EQ(ads.interstitialUnits, std::vector<std::string>{"inter"});
    EXPECT_EQ(m.smallbannerView.id, 1u);
    EXPECT_EQ(m.largebannerViewBL.id, 8u);
}

TEST_F(AdsManagerBannerTest, TestModeSwapsEveryAdUnitButNotTheAppId) {
    // The tweak runs while the scene is being built, so test mode is already set when the manager
    // starts and picks its ad units.
    boot(true, [](game::Ads_Manager& m) { m.enableTestMode = true; });
    // Without this check an empty list would let the loop below pass without testing anything.
    ASSERT_EQ(ads.banners.size(), 8u);
    for (const auto& b : ads.banners) EXPECT_EQ(b.unit, "test-banner");
    EXPECT_EQ(ads.interstitialUnits, std::vector<std::string>{"test-inter"});
    EXPECT_EQ(ads.count("initialize app"), 1);
}

TEST_F(AdsManagerBannerTest, ADisabledManagerStartsOnlyWhenEnabled) {
    auto& m = boot(false);
    // Ten frames on top of the one in boot() show that the start is held back, not merely late.
    clock->frames(10);
    EXPECT_TRUE(ads.calls.empty());
    m.setEnabled(true);
    clock->frames(1);
    EXPECT_EQ(ads.count("initialize app"), 1);
}

TEST_F(AdsManagerBannerTest, EachPlacementShowsAndHidesOnlyOnceItsOwnBannerHasLoaded) {
    auto& m = boot();
    // Drops the hide calls made during the start; they would otherwise break the emptiness check
    // below.
    ads.calls.clear();
    showAll(m);
    hideAll(m);
    EXPECT_TRUE(ads.calls.empty()) << "nothing before a banner loaded";

    // Banners load one by one: each round, exactly the loaded ones answer,
    // each through its own handle.
    for (std::size_t i = 1; i <= placements().size(); ++i) {
        SCOPED_TRACE(placements()[i - 1].name);
        // Here i is a handle id counted from 1, hence placements()[i - 1] above. In round 3 the
        // expected calls are "show 1", "show 2" and "show 3", with nothing from banners 4 to 8.
        ads.fireBannerLoaded(i);
        std::vector<std::string> shows, hides;
        for (std::size_t k = 1; k <= i; ++k) {
            shows.push_back("show " + std::to_string(k));
            hides.push_back("hide " + std::to_string(k));
        }
        ads.calls.clear();
        showAll(m);
        EXPECT_EQ(ads.calls, shows);
        ads.calls.clear();
        hideAll(m);
        EXPECT_EQ(ads.calls, hides);
    }
}

TEST_F(AdsManagerBannerTest, OfflineStartDefersInitialisationToTheFirstReachableShow) {
    // Must come before boot(), since the manager looks at the network when it starts.
    offline();
    auto& m = boot();
    EXPECT_FALSE(m.isAdInitialized);
    EXPECT_FALSE(m.isInternet);
    EXPECT_TRUE(ads.calls.empty());

    showAll(m);
    hideAll(m);
    EXPECT_TRUE(ads.calls.empty()) << "offline shows and unloaded hides never start initialisation";
    EXPECT_FALSE(m.isAdInitialized);

    online();
    // This call is used up by initialisation: it requests all eight banners and the interstitial,
    // but shows nothing itself.
    m.ShowSmallPlexaBanner();
    EXPECT_TRUE(m.isAdInitialized);
    EXPECT_EQ(ads.banners.size(), 8u);
    EXPECT_EQ(ads.interstitialUnits.size(), 1u);
    EXPECT_TRUE(ads.callsStartingWith("show ").empty()) << "the call that starts initialisation shows nothing";

    m.ShowSmallPlexaBanner();
    EXPECT_TRUE(ads.callsStartingWith("show ").empty()) << "not loaded yet";
    // Id 1 is smallbannerView, the placement that ShowSmallPlexaBanner() answers for.
    ads.fireBannerLoaded(1);
    m.ShowSmallPlexaBanner();
    EXPECT_EQ(ads.count("show 1"), 1);
    EXPECT_EQ(ads.banners.size(), 8u) << "never requested twice";
}

TEST_F(AdsManagerBannerTest, OfflineShowsNothingButHidesStillWork) {
    auto& m = boot();
    // All banners are loaded first, so the missing network is the only thing that can hold back
    // the shows.
    ads.fireAllBannersLoaded();
    offline();
    ads.calls.clear();
    showAll(m);
    EXPECT_TRUE(ads.callsStartingWith("show ").empty());
    hideAll(m);
    EXPECT_EQ(ads.callsStartingWith("hide ").size(), 8u);
}

TEST_F(AdsManagerBannerTest, AFailingReachabilityQueryCountsAsOnline) {
    // Set before boot() so that the start itself also meets the failing query.
    device.queryFails = true;
    auto& m = boot();
    EXPECT_TRUE(m.IsInternetConnection());
    EXPECT_TRUE(m.isAdInitialized);
}

TEST_F(AdsManagerBannerTest, DestroyGoesThroughTheServiceAndThePlacementIsNeverRequestedAgain) {
    auto& m = boot();
    m.DestroySmallBanner();
    m.DestroySmallBannerLevels();
    m.DestroyLargeBanner();
    m.DestroyLargeBannerPanels();
    // The ids are the placements' positions in the request order: smallbannerView,
    // smallbannerViewLevels, largebannerView and largebannerViewPanels.
    EXPECT_EQ(ads.callsStartingWith("destroy "), (std::vector<std::string>{"destroy 1", "destroy 2", "destroy 5", "destroy 6"}));
    EXPECT_EQ(m.smallbannerView.id, 1u) << "the handle stays";
    m.ShowSmallPlexaBanner();
    // A ninth entry would mean that the show had requested the destroyed placement anew.
    EXPECT_EQ(ads.banners.size(), 8u);
}

TEST_F(AdsManagerBannerTest, AFailedInitialisationRequestsNothingAndIsNotRetried) {
    ads.initializeFails = true;
    auto& m = boot();
    // The flag records that initialisation was attempted, not that it worked. Staying true is what
    // keeps later shows from trying again.
    EXPECT_TRUE(m.isAdInitialized);
    EXPECT_TRUE(ads.banners.empty());
    EXPECT_TRUE(ads.interstitialUnits.empty());
    showAll(m);
    m.Show_Vantro_Plexa();
    // The failed attempt is recorded too, so 1 stands for the attempt at boot, with none added by
    // the nine calls above.
    EXPECT_EQ(ads.count("initialize app"), 1);
}

TEST_F(AdsManagerBannerTest, OneFailingRequestDoesNotStopTheOthers) {
    ads.failCreateBanner = 3; // SmallBannerViewTopRight
    auto& m = boot();
    EXPECT_FALSE(m.SmallBannerViewTopRight);
    EXPECT_TRUE(m.SmallBannerViewTopLeft);
    EXPECT_TRUE(m.largebannerViewBL);
    EXPECT_EQ(ads.interstitialUnits.size(), 1u);
    m.ShowLargeBannerTopRight(); // never created: nothing, no failure
    m.HideLargeBannerTopRight();
}

TEST_F(AdsManagerBannerTest, NotificationsFromTheServiceThreadOnlySetFlags) {
    auto& m = boot();
    ads.calls.clear();
    std::thread service([&] {
        ads.fireBannerLoaded(1);
        ads.fireBannerLeft(1);
        ads.fireBannerLeft(6);
    });
    // Joining before the checks means the flags and the record are read only after the service
    // thread has finished.
    service.join();
    EXPECT_FALSE(ads.calledOffMainThread);
    EXPECT_TRUE(ads.calls.empty()) << "nothing reaches the service from its own thread";
    EXPECT_TRUE(m.SmallBannerOnceLoaded);

    clock->frames(1); // the main thread detaches
    EXPECT_EQ(ads.calls, (std::vector<std::string>{"detach 1", "detach 6"}));
    EXPECT_FALSE(ads.calledOffMainThread);
    ads.fireBannerLoaded(6); // detached: no effect
    EXPECT_FALSE(m.LargeBannerOnceLoadedPanels);
    m.ShowSmallPlexaBanner(); // leaving the game keeps the banner usable
    EXPECT_EQ(ads.count("show 1"), 1);
}

TEST_F(AdsManagerBannerTest, ANotificationAfterTheManagerIsGoneIsIgnored) {
    boot();
    auto loaded = ads.bannerHandlers[1].loaded;
    // The clock is built on the engine, so it has to go first.
    clock.reset();
    engine.reset(); // the manager goes with its scene
    loaded();       // must not touch freed memory (ASan would tell)
    // Puts a live engine and clock back into the fixture, so that tear-down does not meet empty
    // pointers.
    engine = std::make_unique<engine::Engine>();
    clock = std::make_unique<engine::ManualClock>(*engine);
}

} // namespace
