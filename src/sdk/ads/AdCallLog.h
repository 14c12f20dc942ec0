#pragma once
// Passes the game's ad calls on to the ad services it wraps and keeps them
// in order, for scenario runs and their expectations, with what the
// services told the game:
//   calls:         "show banner@top", "hide rectangle@bottom-left",
//                  "interstitial", "video rewardedVideo"
//   service state: "initialise ads", "initialise videos",
//                  "loaded banner@top", "failed banner@top",
//                  "left-application banner@top", "loaded interstitial",
//                  "closed interstitial", "ready rewardedVideo" (the game
//                  asked and the answer turned to yes), "finished
//                  rewardedVideo", "skipped ...", "failed ..." (a show's result)
// A banner is named by its size and anchor; a second banner of the same
// size and anchor gets "#2", and so on, in the order they were created;
// interstitials the same ("interstitial", "interstitial#2").
//
// notify() hands the game a notification as the services would, from the
// main thread: for the tests of what the game does when an ad loads,
// fails, is closed, sends the player away, becomes ready or ends.

#include "platform/AdService.h"
#include "platform/RewardedVideoService.h"

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace sdk {

class AdCallLog final : public platform::AdService, public platform::RewardedVideoService {
public:
    AdCallLog(platform::AdService& ads, platform::RewardedVideoService& videos) : ads_(ads), videos_(videos) {}

    // A copy: notifications may add to the log from the services' threads.
    std::vector<std::string> calls() const;

    // EVENT for the ad named as in the log. Banners: loaded, failed,
    // left-application; interstitials: the same and closed; a video
    // placement: ready (it answers ready from now until it is shown; a
    // show then waits for an injected result), finished, skipped, failed
    // (the result of its last show). False (with `error`) when there is no
    // such ad, the game set no handler for it, or no show waits for a result.
    bool notify(const std::string& event, const std::string& ad, std::string& error);

    // platform::AdService
    void initialize(std::string_view appId) override;
    platform::BannerHandle createBanner(std::string_view adUnitId, platform::AdSize size, platform::AdPosition position) override;
    void setBannerHandlers(platform::BannerHandle b, platform::BannerHandlers h) override;
    void loadBanner(platform::BannerHandle b, const platform::AdRequest& r) override { ads_.loadBanner(b, r); }
    void showBanner(platform::BannerHandle banner) override;
    void hideBanner(platform::BannerHandle banner) override;
    void destroyBanner(platform::BannerHandle banner) override { ads_.destroyBanner(banner); }
    platform::InterstitialHandle createInterstitial(std::string_view adUnitId) override;
    void setInterstitialHandlers(platform::InterstitialHandle i, platform::InterstitialHandlers h) override;
    void loadInterstitial(platform::InterstitialHandle i, const platform::AdRequest& r) override { ads_.loadInterstitial(i, r); }
    bool interstitialLoaded(platform::InterstitialHandle i) const override { return ads_.interstitialLoaded(i); }
    void showInterstitial(platform::InterstitialHandle interstitial) override;

    // platform::RewardedVideoService
    bool isSupported() const override { return videos_.isSupported(); }
    bool isInitialized() const override { return videos_.isInitialized(); }
    void initialize(std::string_view gameId, bool testMode) override;
    bool isReady(std::string_view placement) const override;
    void show(std::string_view placement, platform::ShowOptions options) override;

private:
    // What the game set for one ad, wrapped so each notification is logged.
    struct Notifiable {
        std::map<std::string, platform::AdHandler> byEvent;
    };
    // The game's result callback of a video show, called once, whoever
    // delivers first (the service or notify()).
    struct PendingResult;

    // The entries, shared with the wrapped handlers, which the services may
    // call from their own threads until they are gone.
    struct Entries {
        std::mutex mutex;
        std::vector<std::string> list;
        void add(std::string entry);
    };
    void record(std::string entry) const { entries_->add(std::move(entry)); }
    std::string nameOf(platform::BannerHandle banner) const;
    platform::AdHandler logged(const std::string& event, const std::string& name, platform::AdHandler game);

    platform::AdService& ads_;
    platform::RewardedVideoService& videos_;
    std::shared_ptr<Entries> entries_ = std::make_shared<Entries>();
    mutable std::mutex mutex_; // the maps below, which notify() reads
    std::map<std::uint64_t, std::string> names_;
    std::map<std::uint64_t, std::string> interstitialNames_;
    std::map<std::string, int> counts_;
    std::map<std::string, Notifiable> handlers_; // by ad name
    mutable std::set<std::string> answeredReady_;
    std::set<std::string> injectedReady_;
    std::map<std::string, std::shared_ptr<PendingResult>> pendingResults_; // by placement
};

} // namespace sdk
