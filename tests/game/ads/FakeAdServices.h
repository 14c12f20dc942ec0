/*
 * Stands in for the ad services so that a test can see what was asked of them and choose when a
 * notification arrives. Most ad calls pass through note(), which appends a text line to one shared
 * log, so the order across banners and interstitials can be checked. Handlers are kept by handle
 * id, and the fire methods look up the current one and run it on the calling thread. The
 * rewarded-video fake holds plain state instead: the test presets what is ready and runs the
 * stored callback itself.
 */
#pragma once
// Ad services for tests of the ad manager: they record every call (with the
// thread that made it) and let the test fire the notifications.

#include "platform/AdService.h"
#include "platform/RewardedVideoService.h"

#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace adtest {

struct BannerCall {
    std::string unit;
    platform::AdSize size;
    platform::AdPosition position;
};

class RecordingAdService final : public platform::AdService {
public:
    std::vector<std::string> calls; // "show 3", "hide 3", "load 3", "initialize app", ...
    std::vector<BannerCall> banners; // index = handle id - 1
    // Keyed by handle id. A detach overwrites the entry with the handlers it was given; it does
    // not erase it.
    std::map<std::uint64_t, platform::BannerHandlers> bannerHandlers;
    std::vector<std::string> interstitialUnits; // in creation order
    std::map<std::uint64_t, platform::InterstitialHandlers> interstitialHandlers;
    // Filled by the test: loadInterstitial() only logs, so an id counts as loaded once it is
    // inserted here.
    std::set<std::uint64_t> loadedInterstitials;
    bool initializeFails = false;
    int failCreateBanner = 0; // 1-based creation to fail, 0: none
    // Taken at construction, so the fake must be built on the thread the test regards as the main
    // one.
    std::thread::id mainThread = std::this_thread::get_id();
    // Stays true once a logged call has come from another thread. interstitialLoaded() bypasses
    // note() and is not checked.
    bool calledOffMainThread = false;

    // Searching backwards from position 0 can match only at the start, which makes rfind a prefix
    // test. The prefix "load " also picks up "load interstitial 1001".
    std::vector<std::string> callsStartingWith(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& c : calls)
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        return out;
    }
    int count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls) n += c == call;
        return n;
    }

    void initialize(std::string_view appId) override {
        note("initialize " + std::string(appId));
        if (initializeFails) throw std::runtime_error("ad service failed to initialise (test)");
    }
    platform::BannerHandle createBanner(std::string_view unit, platform::AdSize size,
                                        platform::AdPosition position) override {
        note("create banner");
        // The failed creation keeps its place in the count. With failCreateBanner = 2 the first
        // call returns id 1, the second throws and the third returns id 3; -1 matches no later
        // creation.
        if (failCreateBanner && int(banners.size()) + 1 == failCreateBanner) {
            failCreateBanner = -1; // fail once; keeps later ids in step
            banners.push_back({"<failed>", size, position});
            throw std::runtime_error("banner creation failed (test)");
        }
        banners.push_back({std::string(unit), size, position});
        return {banners.size()};
    }
    void setBannerHandlers(platform::BannerHandle b, platform::BannerHandlers h) override {
        // An empty `loaded` marks the call as a detach, whatever the other handlers hold. note()
        // locks the same non-recursive mutex, so it has to finish before the lock below is taken.
        note(std::string(h.loaded ? "attach " : "detach ") + std::to_string(b.id));
        std::lock_guard lock(mutex_);
        bannerHandlers[b.id] = std::move(h);
    }
    void loadBanner(platform::BannerHandle b, const platform::AdRequest&) override { note("load " + id(b.id)); }
    void showBanner(platform::BannerHandle b) override { note("show " + id(b.id)); }
    void hideBanner(platform::BannerHandle b) override { note("hide " + id(b.id)); }
    void destroyBanner(platform::BannerHandle b) override { note("destroy " + id(b.id)); }

    platform::InterstitialHandle createInterstitial(std::string_view unit) override {
        note("create interstitial");
        interstitialUnits.emplace_back(unit);
        // The first interstitial gets 1001, which keeps its id apart from the banner ids that
        // count up from 1.
        return {1000 + interstitialUnits.size()};
    }
    void setInterstitialHandlers(platform::InterstitialHandle i, platform::InterstitialHandlers h) override {
        note(std::string(h.closed ? "attach interstitial " : "detach interstitial ") + id(i.id));
        std::lock_guard lock(mutex_);
        interstitialHandlers[i.id] = std::move(h);
    }
    void loadInterstitial(platform::InterstitialHandle i, const platform::AdRequest&) override {
        note("load interstitial " + id(i.id));
    }
    bool interstitialLoaded(platform::InterstitialHandle i) const override {
        return loadedInterstitials.count(i.id) != 0;
    }
    void showInterstitial(platform::InterstitialHandle i) override { note("show interstitial " + id(i.id)); }

    // Fires a notification the way a service would: whatever is attached now.
    void fireBannerLoaded(std::uint64_t banner) { fire(bannerHandlers, banner, &platform::BannerHandlers::loaded); }
    void fireBannerLeft(std::uint64_t banner) {
        fire(bannerHandlers, banner, &platform::BannerHandlers::leftApplication);
    }
    void fireAllBannersLoaded() {
        for (std::uint64_t b = 1; b <= banners.size(); ++b) fireBannerLoaded(b);
    }
    void fireInterstitialClosed(std::uint64_t i) {
        fire(interstitialHandlers, i, &platform::InterstitialHandlers::closed);
    }
    void fireInterstitialLeft(std::uint64_t i) {
        fire(interstitialHandlers, i, &platform::InterstitialHandlers::leftApplication);
    }
    // The newest interstitial's id; before the first creation this is 1000, which no handle has.
    std::uint64_t currentInterstitial() const { return 1000 + interstitialUnits.size(); }

private:
    // Copies the handler under the lock and calls it after release: a handler that calls back into
    // the service would otherwise block on the mutex in note(). The copy also stays valid if the
    // handler replaces its own entry. An unknown id or an empty handler does nothing.
    template <typename Map, typename Member>
    void fire(Map& map, std::uint64_t key, Member member) {
        platform::AdHandler h;
        {
            std::lock_guard lock(mutex_);
            auto it = map.find(key);
            if (it != map.end()) h = it->second.*member;
        }
        if (h) h();
    }
    static std::string id(std::uint64_t v) { return std::to_string(v); }
    void note(std::string call) {
        std::lock_guard lock(mutex_);
        if (std::this_thread::get_id() != mainThread) calledOffMainThread = true;
        calls.push_back(std::move(call));
    }
    std::mutex mutex_;
};

class FakeRewardedVideo final : public platform::RewardedVideoService {
public:
    bool supported = true;
    bool initialised = false;
    std::string gameId;
    bool testMode = false;
    std::set<std::string> ready;
    std::vector<std::string> shown; // placement, "+cb" when a result callback came along
    // Replaced at each show(), by an empty function when no callback came.
    std::function<void(platform::ShowResult)> lastCallback;

    bool isSupported() const override { return supported; }
    bool isInitialized() const override { return initialised; }
    void initialize(std::string_view id, bool test) override {
        initialised = true;
        gameId = id;
        testMode = test;
    }
    bool isReady(std::string_view placement) const override { return ready.count(std::string(placement)) != 0; }
    void show(std::string_view placement, platform::ShowOptions options) override {
        // The callback has to be tested here, before the next line moves it away.
        shown.push_back(std::string(placement) + (options.resultCallback ? "+cb" : ""));
        lastCallback = std::move(options.resultCallback);
    }
};

} // namespace adtest
