#pragma once
// Passes the game's ad calls on to the ad services it wraps and keeps them
// in order, for scenario runs and their expectations:
//   "show banner@top", "hide rectangle@bottom-left", "interstitial",
//   "video rewardedVideo"
// A banner is named by its size and anchor; a second banner of the same
// size and anchor gets "#2", and so on, in the order they were created.

#include "platform/AdService.h"
#include "platform/RewardedVideoService.h"

#include <map>
#include <string>
#include <vector>

namespace sdk {

class AdCallLog final : public platform::AdService, public platform::RewardedVideoService {
public:
    AdCallLog(platform::AdService& ads, platform::RewardedVideoService& videos) : ads_(ads), videos_(videos) {}

    const std::vector<std::string>& calls() const { return calls_; }

    // platform::AdService
    void initialize(std::string_view appId) override { ads_.initialize(appId); }
    platform::BannerHandle createBanner(std::string_view adUnitId, platform::AdSize size, platform::AdPosition position) override;
    void setBannerHandlers(platform::BannerHandle b, platform::BannerHandlers h) override { ads_.setBannerHandlers(b, std::move(h)); }
    void loadBanner(platform::BannerHandle b, const platform::AdRequest& r) override { ads_.loadBanner(b, r); }
    void showBanner(platform::BannerHandle banner) override;
    void hideBanner(platform::BannerHandle banner) override;
    void destroyBanner(platform::BannerHandle banner) override { ads_.destroyBanner(banner); }
    platform::InterstitialHandle createInterstitial(std::string_view adUnitId) override { return ads_.createInterstitial(adUnitId); }
    void setInterstitialHandlers(platform::InterstitialHandle i, platform::InterstitialHandlers h) override {
        ads_.setInterstitialHandlers(i, std::move(h));
    }
    void loadInterstitial(platform::InterstitialHandle i, const platform::AdRequest& r) override { ads_.loadInterstitial(i, r); }
    bool interstitialLoaded(platform::InterstitialHandle i) const override { return ads_.interstitialLoaded(i); }
    void showInterstitial(platform::InterstitialHandle interstitial) override;

    // platform::RewardedVideoService
    bool isSupported() const override { return videos_.isSupported(); }
    bool isInitialized() const override { return videos_.isInitialized(); }
    void initialize(std::string_view gameId, bool testMode) override { videos_.initialize(gameId, testMode); }
    bool isReady(std::string_view placement) const override { return videos_.isReady(placement); }
    void show(std::string_view placement, platform::ShowOptions options) override;

private:
    std::string nameOf(platform::BannerHandle banner) const;

    platform::AdService& ads_;
    platform::RewardedVideoService& videos_;
    std::map<std::uint64_t, std::string> names_;
    std::map<std::string, int> counts_;
    std::vector<std::string> calls_;
};

} // namespace sdk
