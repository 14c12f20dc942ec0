/*
 * Checks the full-screen side of the ad manager: the chain of interstitials, the choice made at a
 * break, and what a rewarded video pays. Service notifications may arrive on another thread, so
 * the tests fire them from a std::thread, join it, check that nothing has happened yet and then
 * run one frame that does the work. The reward tests add menu and gameplay controllers to the
 * scene, because the payout depends on which of them is present and on static state left by the
 * menu. The first interstitial after boot() has handle 1001.
 */
#include "game/ads/AdsManagerFixture.h"

#include "engine/ui/Text.h"
#include "game/gameplay/GameManager.h"

#include <algorithm>
#include <thread>

namespace {

using adtest::AdsManagerFixture;
using platform::ShowResult;

class AdsManagerFullScreenTest : public AdsManagerFixture {
protected:
    // Compares whole lines, so a changed wording or an added prefix makes the check fail.
    bool logged(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }
};

// --- interstitial chain ---

TEST_F(AdsManagerFullScreenTest, ClosingAnInterstitialLoadsTheNextOnTheMainThread) {
    auto& m = boot();
    // Drops the calls made while booting, so the exact comparisons below see only what the
    // notification causes.
    ads.calls.clear();
    std::thread service([&] { ads.fireInterstitialClosed(1001); });
    // Joining first means the calls are read after the thread has finished, so an empty list is a
    // real result and not a matter of timing.
    service.join();
    EXPECT_TRUE(ads.calls.empty()) << "the service's thread only leaves a flag";

    clock->frames(1);
    EXPECT_EQ(ads.calls, (std::vector<std::string>{"create interstitial", "attach interstitial 1002",
                                                   "load interstitial 1002"}));
    // The manager must now hold the new handle; keeping 1001 would make later shows address the
    // closed ad.
    EXPECT_EQ(m.interstitial.id, 1002u);
    EXPECT_FALSE(ads.calledOffMainThread);
}

TEST_F(AdsManagerFullScreenTest, LeavingTheGameThroughAnInterstitialStopsTheChain) {
    auto& m = boot();
    ads.calls.clear();
    std::thread service([&] {
        // Both notifications are pending when the frame runs, and leaving has to win: the manager
        // detaches from 1001 and creates nothing, although a close was reported as well.
        ads.fireInterstitialLeft(1001);
        ads.fireInterstitialClosed(1001); // the player comes back and closes it
    });
    service.join();
    clock->frames(1);
    EXPECT_EQ(ads.calls, std::vector<std::string>{"detach interstitial 1001"});
    // A further close must not restart the chain either, so the list of units still has one entry.
    ads.fireInterstitialClosed(1001);
    clock->frames(1);
    EXPECT_EQ(ads.interstitialUnits.size(), 1u) << "no new interstitial for the rest of the run";
    EXPECT_EQ(m.interstitial.id, 1001u);
}

// --- the full-screen break ---

TEST_F(AdsManagerFullScreenTest, TheBreakPrefersTheVideoThenTheInterstitial) {
    struct Case {
        const char* name;
        bool videoReady, interstitialLoaded;
        std::vector<std::string> videos;
        int interstitialShows;
    };
    const std::vector<Case> cases{
        {"video ready wins over a loaded interstitial", true, true, {"video"}, 0},
        {"no video: the interstitial", false, true, {}, 1},
        {"neither: nothing", false, false, {}, 0},
    };
    auto& m = boot();
    // One manager serves all the rows, so the recorded videos and calls are cleared and both
    // readiness sets rewritten in each pass.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        video.shown.clear();
        ads.calls.clear();
        video.ready = c.videoReady ? std::set<std::string>{"video"} : std::set<std::string>{};
        ads.loadedInterstitials = c.interstitialLoaded ? std::set<std::uint64_t>{1001} : std::set<std::uint64_t>{};
        m.Show_Vantro_Plexa();
        // A show with a callback would be recorded with the suffix "+cb", as the rewarded tests
        // below expect, so the plain name proves that no reward can follow from a break.
        EXPECT_EQ(video.shown, c.videos) << "\"video\" is shown without a result callback";
        EXPECT_EQ(ads.count("show interstitial 1001"), c.interstitialShows);
    }
}

TEST_F(AdsManagerFullScreenTest, TheBreakOfflineShowsNothingAndTheFirstOnlineOneOnlyInitialises) {
    // Set before boot(), so that the manager starts without a network and has not initialised its
    // ads.
    offline();
    auto& m = boot();
    video.ready = {"video"};
    m.Show_Vantro_Plexa();
    m.ShowInterstitial();
    EXPECT_TRUE(video.shown.empty());
    EXPECT_FALSE(m.isAdInitialized);

    online();
    // A video is ready all along, yet this call is used up by initialising; the next one shows it.
    m.Show_Vantro_Plexa();
    EXPECT_TRUE(m.isAdInitialized);
    EXPECT_TRUE(video.shown.empty());
    m.Show_Vantro_Plexa();
    EXPECT_EQ(video.shown, std::vector<std::string>{"video"});
}

TEST_F(AdsManagerFullScreenTest, ShowInterstitialNeedsNetworkInitialisationAndALoadedAd) {
    auto& m = boot();
    m.ShowInterstitial();
    EXPECT_EQ(ads.count("show interstitial 1001"), 0);
    // The conditions are met one at a time: first no ad is loaded, then one is loaded but the
    // network is gone, and only with both present does the count reach 1.
    ads.loadedInterstitials = {1001};
    offline();
    m.ShowInterstitial();
    EXPECT_EQ(ads.count("show interstitial 1001"), 0);
    online();
    m.ShowInterstitial();
    EXPECT_EQ(ads.count("show interstitial 1001"), 1);
}

// --- rewarded video ---

TEST_F(AdsManagerFullScreenTest, TheManagerStartsTheRewardedVideoServiceWithItsGameId) {
    // The flag is set through the tweak because the service is started during the frame inside
    // boot(); setting it on the returned manager would come too late.
    boot(true, [](game::Ads_Manager& m) { m.enableTestMode = true; });
    EXPECT_TRUE(video.initialised);
    EXPECT_EQ(video.gameId, "videos");
    EXPECT_TRUE(video.testMode);
}

TEST_F(AdsManagerFullScreenTest, InitVantroAdsLogsWhyItDoesNothing) {
    // Booting with an empty id already runs the initialisation once, which is where the first
    // expected line comes from.
    auto& m = boot(true, [](game::Ads_Manager& mgr) { mgr.vantroAdID.clear(); });
    EXPECT_FALSE(video.initialised);
    EXPECT_TRUE(logged("The rewarded-video ad service cannot be initialised: its game identifier is missing or empty."));

    m.vantroAdID = "videos";
    // With the id restored, an unsupported platform alone must still prevent the start.
    video.supported = false;
    m.InitVantroAds();
    EXPECT_FALSE(video.initialised);

    video.supported = true;
    m.InitVantroAds();
    EXPECT_TRUE(video.initialised);
    // Cleared so that the line found afterwards can only come from the repeated call.
    log.clear();
    m.InitVantroAds();
    EXPECT_TRUE(logged("The rewarded-video ad service is already initialised."));
}

TEST_F(AdsManagerFullScreenTest, RewardedReadinessNeedsTheNetwork) {
    auto& m = boot();
    // Rewarded videos use this placement, while the break above uses "video"; readiness of one
    // says nothing about the other.
    video.ready = {"rewardedVideo"};
    EXPECT_TRUE(m.isRewardedReady());
    offline();
    EXPECT_FALSE(m.isRewardedReady());
    online();
    video.ready.clear();
    EXPECT_FALSE(m.isRewardedReady());
    platform::Services::setRewardedVideo(nullptr); // a failing step answers true
    EXPECT_TRUE(m.isRewardedReady());
}

// The result table, with the menu controller and the gameplay controller
// present or not. Controllers are built disabled: only their wake-up runs.
class RewardResultTest : public AdsManagerFullScreenTest {
protected:
    // Describes the scene to build. The panel's own flag and its parent's are separate, because a
    // panel can be switched on itself and still be hidden by its parent.
    struct Scene {
        bool menu = false;
        bool coinsPanelShown = false;
        bool coinsPanelParentShown = true;
        bool gameplay = false;
    };
    // A second play loads the scene again: the first manager, which
    // survived the load, is the one that answers.
    game::Ads_Manager& play(const Scene& s) {
        // The description is captured by value, since the builder is kept and may run again after
        // play() has returned.
        boot(true, {}, [this, s](engine::Scene& scene) {
            if (s.menu) {
                auto& menu = scene.create("Menu").add<game::MainManager>();
                menu.setEnabled(false);
                auto& parent = scene.create("Canvas");
                // Switching off the parent hides the panel in the scene but leaves the panel's own
                // flag as it was set.
                parent.setActive(s.coinsPanelParentShown);
                auto& panel = scene.create("CoinsPanel", &parent);
                panel.setActive(s.coinsPanelShown);
                menu.coinsPanel = &panel;
                auto& warning = scene.create("VideoWarning");
                warning.setActive(false);
                menu.videoWarning = &warning;
                menu.coinsTxt = &scene.create("Coins").add<engine::Text>();
                menuWarning = &warning;
            }
            if (s.gameplay) {
                auto& gm = scene.create("Game").add<game::GameManager>();
                gm.setEnabled(false);
                auto& warning = scene.create("GameVideoWarning");
                warning.setActive(false);
                gm.videoWarning = &warning;
                gm.doubleCoinsBtn = &scene.create("Double");
                gm.coinsTxt = &scene.create("GameCoins").add<engine::Text>();
                gameWarning = &warning;
            }
        });
        return *game::Ads_Manager::Instance;
    }
    // Plays one rewarded video and reports its result. It expects exactly one recorded show and a
    // balance still at 40, so a test that calls it twice has to clear video.shown in between and
    // must not have been paid. A failed assertion leaves only this helper, and the calling test
    // goes on.
    void watch(game::Ads_Manager& m, ShowResult result) {
        video.ready = {"rewardedVideo"};
        m.ShowVantroRewardedVideoAd();
        ASSERT_EQ(video.shown, std::vector<std::string>{"rewardedVideo+cb"});
        ASSERT_TRUE(video.lastCallback);
        // The service may answer on its own thread; the reward waits for a frame.
        std::thread service([&] { video.lastCallback(result); });
        service.join();
        EXPECT_EQ(store.readInt("Coins"), 40) << "nothing is paid off the main thread";
        clock->frames(1);
    }
    // The base class plugs in the store first; the balance is then written before play() builds a
    // scene, so the controllers find 40 coins from the start.
    void SetUp() override {
        AdsManagerFullScreenTest::SetUp();
        store.writeInt("Coins", 40);
    }
    // Each is assigned only when play() builds the matching controller. After a second play()
    // without it, the reference still belongs to the previous scene and should not be used.
    engine::Ref<engine::SceneObject> menuWarning, gameWarning;
};

TEST_F(RewardResultTest, FinishedInTheMenuWithTheCoinsPanelOpenPays100) {
    auto& m = play({.menu = true, .coinsPanelShown = true});
    // Together with the open panel this selects the fixed reward: 40 + 100 = 140.
    game::MainManager::store_video = true;
    watch(m, ShowResult::Finished);
    EXPECT_EQ(store.readInt("Coins"), 140);
}

TEST_F(RewardResultTest, FinishedOnTheCompletionScreenDoublesTheCoins) {
    auto& m = play({.gameplay = true});
    // store_video is still false from SetUp, which selects doubling: 40 * 2 = 80.
    watch(m, ShowResult::Finished);
    EXPECT_EQ(store.readInt("Coins"), 80);
}

TEST_F(RewardResultTest, FinishedInPlayAfterTheCoinsPanelWasOpenedInTheMenuPaysNothing) {
    auto& m = play({.gameplay = true});
    game::MainManager::store_video = true; // left over from the menu visit
    watch(m, ShowResult::Finished);
    // Neither reward may apply: 80 would mean the leftover flag was ignored, 140 that it paid the
    // menu's reward during play.
    EXPECT_EQ(store.readInt("Coins"), 40);
}

TEST_F(RewardResultTest, FinishedUsesThePanelsOwnFlagEvenUnderAHiddenParent) {
    auto& m = play({.menu = true, .coinsPanelShown = true, .coinsPanelParentShown = false});
    game::MainManager::store_video = true;
    // The parent is off, so a check for visibility in the scene would pay nothing; 140 shows that
    // the panel's own flag decides.
    watch(m, ShowResult::Finished);
    EXPECT_EQ(store.readInt("Coins"), 140);
}

TEST_F(RewardResultTest, SkippedPaysNothingAnywhere) {
    for (bool menu : {true, false}) {
        SCOPED_TRACE(menu ? "menu" : "gameplay");
        auto& m = play({.menu = menu, .coinsPanelShown = menu, .gameplay = !menu});
        game::MainManager::store_video = menu;
        // watch() compares the whole list of shows, so the first pass's entry has to go. The
        // balance needs no reset, because a skipped video leaves it at 40.
        video.shown.clear();
        log.clear();
        watch(m, ShowResult::Skipped);
        EXPECT_EQ(store.readInt("Coins"), 40);
        EXPECT_TRUE(log.empty());
    }
}

TEST_F(RewardResultTest, FailedShowsTheWarningOfTheScreenThatAsked) {
    {
        auto& m = play({.menu = true, .coinsPanelShown = true});
        game::MainManager::store_video = true;
        watch(m, ShowResult::Failed);
        EXPECT_TRUE(logged("Video failed to show."));
        EXPECT_TRUE(menuWarning->activeSelf());
    }
    // The second half needs an empty list for watch(), and an empty log so that the failure line
    // is not the menu's.
    video.shown.clear();
    log.clear();
    {
        auto& m = play({.gameplay = true});
        watch(m, ShowResult::Failed);
        EXPECT_TRUE(logged("Video failed to show."));
        EXPECT_TRUE(gameWarning->activeSelf());
    }
    EXPECT_EQ(store.readInt("Coins"), 40);
}

TEST_F(RewardResultTest, FailedWithTheCoinsPanelHiddenInTheSceneIsTheGameplayCase) {
    auto& m = play({.menu = true, .coinsPanelShown = true, .coinsPanelParentShown = false});
    // The panel's own flag is on, its parent is off and store_video stays false. The failure is
    // still logged, but the menu's warning has to remain hidden. The scene has no GameManager, so
    // there is no gameplay warning to check.
    watch(m, ShowResult::Failed);
    EXPECT_TRUE(logged("Video failed to show."));
    EXPECT_FALSE(menuWarning->activeSelf());
}

TEST_F(RewardResultTest, NoRewardedVideoReadyShowsTheMenuWarningWhateverTheNetwork) {
    auto& m = play({.menu = true});
    offline();
    // No placement is ready, so nothing is handed to the service and no callback will come. The
    // warning therefore has to appear within this call, without a frame.
    m.ShowVantroRewardedVideoAd();
    EXPECT_TRUE(video.shown.empty());
    EXPECT_TRUE(menuWarning->activeSelf());
}

} // namespace
