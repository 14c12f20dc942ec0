#include "sdk/ads/LocalRewardedVideoService.h"

#include "engine/loop/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/time/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "sdk/ads/HouseAdCaps.h"
#include "sdk/ads/HouseAdPump.h"
#include "sdk/ads/HouseAdViews.h"

#include <cmath>
#include <functional>
#include <vector>

namespace sdk {

using platform::ShowResult;

struct LocalRewardedVideoService::State {
    State(platform::Device& d, Settings::LocalAds o, HouseAdCaps* c) : device(d), options(o), caps(c) {}

    platform::Device& device;
    const Settings::LocalAds options;
    HouseAdCaps* const caps;

    bool initialized = false;
    std::string gameId;
    bool testMode = false;
    // Earliest time at which a video is ready. Set at initialize and again after each video, to
    // imitate the loading of the next one.
    std::int64_t readyAtNs = 0;

    engine::Ref<engine::SceneObject> root;
    engine::Ref<engine::SceneObject> panel;
    bool playing = false;
    bool rewarding = false; // the show reports a result that may pay
    std::int64_t endsAtNs = 0;
    // Callback of the video on screen; empty when the caller passed none, and then finish reports
    // nothing.
    std::function<void(ShowResult)> pendingResult;
    // Results wait for the next frame so a caller never gets one from
    // inside its own show call.
    std::vector<std::pair<std::function<void(ShowResult)>, ShowResult>> results;

    // A query that throws counts as offline, which makes isReady answer false.
    bool online() const {
        try {
            return device.internetReachable();
        } catch (...) {
            return false;
        }
    }

    static std::int64_t now() { return engine::Engine::current().clock().realNs(); }

    // The pump holds a weak pointer, so a tick after the service is gone does nothing.
    void ensureRoot(const std::shared_ptr<State>& self) {
        if (root) return;
        auto& r = houseads::overlayRoot("HouseAdVideo", houseads::kVideoLayer);
        std::weak_ptr<State> weak = self;
        r.add<HouseAdPump>().onTick = [weak](std::int64_t t) {
            if (auto s = weak.lock()) s->tick(t);
        };
        root = &r;
    }

    // Needs the root, so call ensureRoot first. The panel is built once and reused by later shows.
    void ensurePanel(const std::shared_ptr<State>& self) {
        if (panel) return;
        auto& p = houseads::fullScreenPanel(*root, "RewardedVideo", "BAYPARK");
        houseads::label(p, "Headline", "", -20, 36);
        houseads::label(p, "Countdown", "", 60, 30);
        auto& skip = houseads::button(p, "Skip", "SKIP", "", {1, 1}, {-40, -40});
        std::weak_ptr<State> weak = self;
        skip.get<engine::Button>()->onClick.push_back([weak] {
            if (auto s = weak.lock()) s->finish(ShowResult::Skipped);
        });
        panel = &p;
    }

    // Shared by the skip button and the end of the countdown. The playing check lets the first of
    // them decide, so one show gives at most one result.
    void finish(ShowResult result) {
        if (!playing) return;
        playing = false;
        if (auto* p = panel.tryGet()) p->setActive(false);
        readyAtNs = now() + engine::Clock::toNs(options.loadDelaySeconds);
        if (pendingResult) results.emplace_back(std::move(pendingResult), result);
        // A moved-from function has no specified content, so clear it explicitly.
        pendingResult = nullptr;
    }

    void tick(std::int64_t t) {
        if (playing) {
            if (t >= endsAtNs) {
                // The result queued here goes out further down in this same tick.
                finish(ShowResult::Finished);
            } else if (auto* p = panel.tryGet()) {
                const double left = engine::Clock::toSeconds(endsAtNs - t);
                // A break shown without a result to report pays nothing: say so.
                const std::string seconds = std::to_string(static_cast<int>(std::ceil(left))) + " s";
                p->find("Countdown")->get<engine::Text>()->text =
                    rewarding ? "Reward in " + seconds : "Ad break - back to the game in " + seconds;
            }
        }
        // Take the list out before running callbacks: one that calls show may add a result, which
        // would otherwise change the vector being looped over. That new result waits for the next
        // tick.
        auto due = std::move(results);
        results.clear();
        for (auto& [callback, result] : due) {
            try {
                callback(result);
            } catch (...) {
                // The receiver's failure is its own.
            }
        }
    }
};

LocalRewardedVideoService::LocalRewardedVideoService(platform::Device& device, Settings::LocalAds options,
                                                     HouseAdCaps* caps)
    : state_(std::make_shared<State>(device, options, caps)) {}

LocalRewardedVideoService::~LocalRewardedVideoService() {
    if (auto* r = state_->root.tryGet()) engine::destroy(*r);
}

bool LocalRewardedVideoService::isInitialized() const { return state_->initialized; }

void LocalRewardedVideoService::initialize(std::string_view gameId, bool testMode) {
    state_->ensureRoot(state_);
    state_->initialized = true;
    state_->gameId = gameId;
    state_->testMode = testMode;
    state_->readyAtNs = State::now() + engine::Clock::toNs(state_->options.loadDelaySeconds);
    engine::Log::info("House videos: initialised (nothing is fetched; videos promote Baypark itself)");
}

bool LocalRewardedVideoService::isReady(std::string_view placement) const {
    const State& s = *state_;
    // The order matters for the caps check below: a break is reported as held back only if the
    // video could otherwise play.
    if (!(s.initialized && !s.playing && s.online() && State::now() >= s.readyAtNs)) return false;
    // Only the break placement is subject to the caps; other placements skip this test.
    if (s.caps && placement == kBreakPlacement) {
        if (auto why = s.caps->whyNoBreak(); !why.empty()) {
            engine::Log::info("House videos: the break is held back (" + why + ")");
            return false;
        }
    }
    return true;
}

void LocalRewardedVideoService::show(std::string_view placement, platform::ShowOptions options) {
    State& s = *state_;
    // Needed even before initialize: the show then fails, and the pump on this root is what
    // delivers the Failed result.
    s.ensureRoot(state_);
    // A show during playback is dropped without any result, and the running video keeps its own
    // callback.
    if (s.playing) return;
    // "fail videos" keeps the placements ready and makes every show fail,
    // as a broken video stream would.
    if (!isReady(placement) || s.options.failVideos) {
        if (options.resultCallback) s.results.emplace_back(std::move(options.resultCallback), ShowResult::Failed);
        return;
    }
    s.ensurePanel(state_);
    // Read before the callback is moved away below, as it decides the texts here and in tick.
    const bool rewarded = static_cast<bool>(options.resultCallback);
    // The clock picks the promotion, and the remainder keeps the index in range: with 3
    // promotions, a reading of 7,000,500 gives 7000 and so index 1.
    const auto& p = houseads::promotion(static_cast<std::size_t>(State::now() / 1000) % houseads::promotionCount());
    s.panel->find("Headline")->get<engine::Text>()->text = p.headline;
    s.panel->find("Countdown")->get<engine::Text>()->text = rewarded ? "Watch to the end for your reward" : "";
    s.panel->setActive(true);
    s.playing = true;
    s.rewarding = rewarded;
    s.pendingResult = std::move(options.resultCallback);
    s.endsAtNs = State::now() + engine::Clock::toNs(s.options.videoSeconds);
    // Counted only once a video has really started, so a failed show does not use up a break.
    if (s.caps && placement == kBreakPlacement) s.caps->breakShown();
}

std::string LocalRewardedVideoService::gameId() const { return state_->gameId; }
bool LocalRewardedVideoService::testMode() const { return state_->testMode; }
// Null until the first show that starts, since the panel is built there.
engine::SceneObject* LocalRewardedVideoService::view() const { return state_->panel.tryGet(); }
bool LocalRewardedVideoService::playing() const { return state_->playing; }

} // namespace sdk
