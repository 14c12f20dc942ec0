// The ad call log passes every call on and names banners by size and anchor.

#include "sdk/ads/AdCallLog.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

// Plays both wrapped services at once, so a test can hand the same object to the log twice and
// then read what got through. Only banner shows and hides, interstitial shows and video shows are
// counted; loads and initialisations are accepted and dropped.
struct Counting : AdService, RewardedVideoService {
    int shown = 0, hidden = 0, interstitials = 0, videos = 0;
    // Raised before use, so the banners get handles 1, 2, 3 and so on. They have to differ, or the
    // log could not tell two banners of the same size and anchor apart.
    std::uint64_t next = 0;
    bool ready = true;
    // Overwritten by each setBannerHandlers whatever the handle, so it holds what the log passed
    // down last; calling a member acts as the service's own notification.
    BannerHandlers banner; // the last banner's handlers
    void initialize(std::string_view) override {}
    BannerHandle createBanner(std::string_view, AdSize, AdPosition) override { return BannerHandle{++next}; }
    void setBannerHandlers(BannerHandle, BannerHandlers h) override { banner = std::move(h); }
    void loadBanner(BannerHandle, const AdRequest&) override {}
    void showBanner(BannerHandle) override { ++shown; }
    void hideBanner(BannerHandle) override { ++hidden; }
    void destroyBanner(BannerHandle) override {}
    InterstitialHandle createInterstitial(std::string_view) override { return InterstitialHandle{1}; }
    void setInterstitialHandlers(InterstitialHandle, InterstitialHandlers) override {}
    void loadInterstitial(InterstitialHandle, const AdRequest&) override {}
    bool interstitialLoaded(InterstitialHandle) const override { return true; }
    void showInterstitial(InterstitialHandle) override { ++interstitials; }
    bool isSupported() const override { return true; }
    bool isInitialized() const override { return true; }
    void initialize(std::string_view, bool) override {}
    bool isReady(std::string_view) const override { return ready; }
    void show(std::string_view, ShowOptions options) override {
        ++videos;
        // The result arrives before show returns, which is why the log lists "finished" straight
        // after "video". A show may come without a callback, so it is tested before the call.
        if (options.resultCallback) options.resultCallback(ShowResult::Finished);
    }
};

TEST(AdCallLog, KeepsTheCallsInOrderAndPassesThemOn) {
    Counting inner;
    // One object serves as both services. It is declared before the log and so outlives it.
    sdk::AdCallLog log(inner, inner);
    AdService& ads = log;
    RewardedVideoService& videos = log;
    const auto top = ads.createBanner("unit", AdSize::Banner, AdPosition::Top);
    const auto topRight = ads.createBanner("unit", AdSize::Banner, AdPosition::TopRight);
    const auto topRight2 = ads.createBanner("unit", AdSize::Banner, AdPosition::TopRight);
    const auto box = ads.createBanner("unit", AdSize::MediumRectangle, AdPosition::BottomLeft);
    ads.hideBanner(top);
    ads.showBanner(top);
    // The second banner at the same anchor is shown before the first, yet it is the one logged
    // with "#2": the number follows the order of creation, not of showing.
    ads.showBanner(topRight2);
    ads.showBanner(topRight);
    ads.showBanner(box);
    ads.showInterstitial(ads.createInterstitial("unit"));
    bool finished = false;
    videos.show("rewardedVideo", ShowOptions{[&](ShowResult r) { finished = r == ShowResult::Finished; }});
    // Creating a banner or an interstitial leaves no line, so five creations add nothing here. The
    // hide that came before any show is still listed.
    EXPECT_EQ(log.calls(), (std::vector<std::string>{"hide banner@top", "show banner@top", "show banner@top-right#2", "show banner@top-right",
                                                     "show rectangle@bottom-left", "interstitial", "video rewardedVideo",
                                                     "finished rewardedVideo"}));
    EXPECT_EQ(inner.shown, 4);
    EXPECT_EQ(inner.hidden, 1);
    EXPECT_EQ(inner.interstitials, 1);
    EXPECT_TRUE(finished) << "the result reaches the game";
}

// What the services tell the game is logged, and a script can tell the
// game the same without the services.
TEST(AdCallLog, LogsTheServicesNotificationsAndDeliversInjectedOnes) {
    Counting inner;
    // With the service reporting no video, a true isReady further down can only come from an
    // injected "ready".
    inner.ready = false;
    sdk::AdCallLog log(inner, inner);
    AdService& ads = log;
    RewardedVideoService& videos = log;
    ads.initialize("app");
    videos.initialize("game", true);
    const auto top = ads.createBanner("unit", AdSize::Banner, AdPosition::Top);
    int loaded = 0, left = 0, oldLoaded = 0;
    // The second call replaces the whole set and does not add to it, so the first lambda must stay
    // at 0 calls through both "loaded" notifications below.
    ads.setBannerHandlers(top, BannerHandlers{[&] { ++oldLoaded; }, {}, {}});
    ads.setBannerHandlers(top, BannerHandlers{[&] { ++loaded; }, {}, [&] { ++left; }});
    inner.banner.loaded(); // as the service would, from its thread
    std::string error;
    EXPECT_TRUE(log.notify("left-application", "banner@top", error)) << error;
    EXPECT_TRUE(log.notify("loaded", "banner@top", error)) << error;
    // One call came through the handlers the log gave the service, the other from the injected
    // "loaded".
    EXPECT_EQ(loaded, 2);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(oldLoaded, 0) << "replaced handlers are never called again";

    // Three ways for notify to return false and fill in the error: a name without handlers, a
    // known banner whose handler for that event is empty, and a video result with no show waiting.
    // None of them leaves a line in the log, as the list at the end shows.
    struct Refusal {
        const char* event;
        const char* ad;
        const char* error;
    };
    for (const Refusal r : {Refusal{"loaded", "banner@bottom", "no ad \"banner@bottom\" has handlers from the game (banner@top)"},
                            Refusal{"failed", "banner@top", "the game set no \"failed\" handler for \"banner@top\""},
                            Refusal{"finished", "rewardedVideo", "no show of the video \"rewardedVideo\" waits for a result"}}) {
        EXPECT_FALSE(log.notify(r.event, r.ad, error)) << r.event << " " << r.ad;
        EXPECT_EQ(error, r.error);
    }

    // Ready once asked, whatever the service says; the show then waits for
    // the script's result, which reaches the game once.
    EXPECT_FALSE(videos.isReady("rewardedVideo"));
    EXPECT_TRUE(log.notify("ready", "rewardedVideo", error));
    EXPECT_TRUE(videos.isReady("rewardedVideo"));
    // Asking does not use the injected readiness up, so a second question gets the same answer;
    // the show below clears it.
    EXPECT_TRUE(videos.isReady("rewardedVideo"));
    std::vector<ShowResult> results;
    videos.show("rewardedVideo", ShowOptions{[&](ShowResult r) { results.push_back(r); }});
    EXPECT_EQ(inner.videos, 0) << "the service has no ready video to show";
    EXPECT_FALSE(videos.isReady("rewardedVideo")) << "a show uses the injected readiness up";
    EXPECT_TRUE(log.notify("skipped", "rewardedVideo", error)) << error;
    // A waiting show takes one result. "skipped" has used it, so this one is refused and results
    // keeps a single entry.
    EXPECT_FALSE(log.notify("finished", "rewardedVideo", error));
    EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::Skipped}));

    // A notification from the service and an injected one give the same line, hence "loaded
    // banner@top" twice.
    EXPECT_EQ(log.calls(), (std::vector<std::string>{"initialise ads", "initialise videos", "loaded banner@top", "left-application banner@top",
                                                     "loaded banner@top", "ready rewardedVideo", "video rewardedVideo",
                                                     "skipped rewardedVideo"}));
}

} // namespace
