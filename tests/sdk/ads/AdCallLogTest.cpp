// The ad call log passes every call on and names banners by size and anchor.

#include "sdk/ads/AdCallLog.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

// Stands in for both ad services at once and counts the calls that arrive, so the test can tell a
// call that was passed on from one that was merely logged.
struct Counting : AdService, RewardedVideoService {
    int shown = 0, hidden = 0, interstitials = 0, videos = 0;
    std::uint64_t next = 0;
    void initialize(std::string_view) override {}
    // Each banner gets its own handle, since the log has to tell banners apart by it.
    BannerHandle createBanner(std::string_view, AdSize, AdPosition) override { return BannerHandle{++next}; }
    void setBannerHandlers(BannerHandle, BannerHandlers) override {}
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
    bool isReady(std::string_view) const override { return true; }
    void show(std::string_view, ShowOptions options) override {
        ++videos;
        // The result is given at once, from inside show, so the test needs no clock; the callback
        // may be empty.
        if (options.resultCallback) options.resultCallback(ShowResult::Finished);
    }
};

TEST(AdCallLog, KeepsTheCallsInOrderAndPassesThemOn) {
    Counting inner;
    // The same object fills both roles, and the calls below go through the two interfaces, as a
    // game would make them.
    sdk::AdCallLog log(inner, inner);
    AdService& ads = log;
    RewardedVideoService& videos = log;
    const auto top = ads.createBanner("unit", AdSize::Banner, AdPosition::Top);
    const auto topRight = ads.createBanner("unit", AdSize::Banner, AdPosition::TopRight);
    // Same size and anchor as the one before, so the log must add "#2" to keep the names distinct.
    const auto topRight2 = ads.createBanner("unit", AdSize::Banner, AdPosition::TopRight);
    const auto box = ads.createBanner("unit", AdSize::MediumRectangle, AdPosition::BottomLeft);
    ads.hideBanner(top);
    ads.showBanner(top);
    // Shown ahead of the first top-right banner on purpose: the number follows the order of
    // creation, not of showing.
    ads.showBanner(topRight2);
    ads.showBanner(topRight);
    ads.showBanner(box);
    ads.showInterstitial(ads.createInterstitial("unit"));
    bool finished = false;
    videos.show("rewardedVideo", ShowOptions{[&](ShowResult r) { finished = r == ShowResult::Finished; }});
    // Creating a banner or an interstitial leaves no entry; the list holds the shows, the hide and
    // the video in the order they were made.
    EXPECT_EQ(log.calls(), (std::vector<std::string>{"hide banner@top", "show banner@top", "show banner@top-right#2", "show banner@top-right",
                                                     "show rectangle@bottom-left", "interstitial", "video rewardedVideo"}));
    // Two shows at the top right, one at the top and one for the rectangle.
    EXPECT_EQ(inner.shown, 4);
    EXPECT_EQ(inner.hidden, 1);
    EXPECT_EQ(inner.interstitials, 1);
    EXPECT_TRUE(finished) << "the result reaches the game";
}

} // namespace
