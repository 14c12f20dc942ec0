#pragma once
// A small gameplay scene for the behaviour tests: a GameManager with every
// object it references, the gear selector next to it, two drivable cars
// (Rigidbody, box chassis, drive::Car, Crash), a follow camera, ground, and
// level templates that tests fill with props. The stored record is a
// MemoryStore, analytics a RecordingAnalytics, audio a RecordingAudioDevice,
// and the ad services recording fakes behind the real Ads_Manager.

#include "support/EngineFixture.h"

#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Scene.h"
#include "platform/AdService.h"
#include "platform/RewardedVideoService.h"
#include "sdk/analytics/JsonLinesAnalytics.h"
#include "sdk/device/FakeDevice.h"
#include "sdk/store/MemoryStore.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace drive {
class Car;
}

namespace game {
class GameManager;
class CarControls;
class Crash;
} // namespace game

namespace gameplaytest {

// Records what the ad manager asks of the banner service; every banner
// loads at once.
class RecordingAdService final : public platform::AdService {
public:
    void initialize(std::string_view) override { ++initialised; }
    platform::BannerHandle createBanner(std::string_view, platform::AdSize, platform::AdPosition) override {
        return platform::BannerHandle{++nextId};
    }
    void setBannerHandlers(platform::BannerHandle b, platform::BannerHandlers h) override { handlers[b.id] = h; }
    void loadBanner(platform::BannerHandle b, const platform::AdRequest&) override {
        if (handlers[b.id].loaded) handlers[b.id].loaded();
    }
    void showBanner(platform::BannerHandle b) override { calls.push_back("show" + std::to_string(b.id)); }
    void hideBanner(platform::BannerHandle b) override { calls.push_back("hide" + std::to_string(b.id)); }
    void destroyBanner(platform::BannerHandle) override {}
    platform::InterstitialHandle createInterstitial(std::string_view) override { return {++nextId}; }
    void setInterstitialHandlers(platform::InterstitialHandle, platform::InterstitialHandlers) override {}
    void loadInterstitial(platform::InterstitialHandle, const platform::AdRequest&) override {}
    bool interstitialLoaded(platform::InterstitialHandle) const override { return false; }
    void showInterstitial(platform::InterstitialHandle) override {}

    int bannerShows() const;
    int initialised = 0;
    std::uint64_t nextId = 0;
    std::map<std::uint64_t, platform::BannerHandlers> handlers;
    std::vector<std::string> calls;
};

// Rewarded video: the placements in `ready` can be shown; a show reports
// `result` at once.
class RecordingVideoService final : public platform::RewardedVideoService {
public:
    bool isSupported() const override { return true; }
    bool isInitialized() const override { return init; }
    void initialize(std::string_view, bool) override { init = true; }
    bool isReady(std::string_view placement) const override { return ready.count(std::string(placement)) != 0; }
    void show(std::string_view placement, platform::ShowOptions options) override {
        shows.emplace_back(placement);
        if (options.resultCallback) options.resultCallback(result);
    }
    bool init = false;
    std::set<std::string> ready{"video"};
    platform::ShowResult result = platform::ShowResult::Finished;
    std::vector<std::string> shows;
    int showsOf(const std::string& placement) const;
};

struct SceneOptions {
    bool withAds = false;
    bool withSound = true;
    bool withAnalytics = true;
    int levelCount = 80;
    // Adds props to level n's template under its root.
    std::function<void(engine::SceneObject& root, int n)> levelProps;

    SceneOptions& ads(bool on = true) { withAds = on; return *this; }
    SceneOptions& sound(bool on) { withSound = on; return *this; }
    SceneOptions& sender(bool on) { withAnalytics = on; return *this; }
    SceneOptions& props(std::function<void(engine::SceneObject& root, int n)> f) { levelProps = std::move(f); return *this; }
};

class GameplayFixture : public testsupport::EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the record the menu leaves behind before a level.
    void chooseLevel(int level, int mode, int car = 0);
    // Builds the gameplay scene as scene 2 and loads it; the first frame
    // runs the start-ups.
    void loadGameplay(SceneOptions options = {});
    // Runs whole frames for this much game time.
    void runGame(double seconds) { clock->runGame(seconds); }

    game::GameManager& gm();
    game::CarControls& gear();
    game::Crash& crash();
    drive::Car& car();
    engine::SceneObject& obj(const std::string& path);
    int plays(const std::string& clip) const { return audio.playCount(clip); }

    sdk::MemoryStore store;
    sdk::RecordingAnalytics analytics;
    sdk::FakeDevice device;
    RecordingAdService ads;
    RecordingVideoService video;
    engine::RecordingAudioDevice audio;
    std::vector<int> builtLevels;
    int menuLoads = 0;
    int gameplayBuilds = 0;
};

} // namespace gameplaytest
