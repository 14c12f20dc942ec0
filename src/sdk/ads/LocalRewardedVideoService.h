#pragma once
// A stand-in for a real rewarded-video SDK: a full-screen house video for
// this game with a countdown and a skip button, drawn in the engine's
// survivors' scene. Placements become ready a configurable delay of real
// time after initialisation and after each show, while the device is
// online. With "fail videos" set a ready placement fails when shown; a
// show of a placement that is not ready fails too.
// Results are delivered on the main thread, from the engine's frame.
// With caps (HouseAdCaps) the "video" placement, the full-screen break,
// answers "not ready" while a cap holds the next break back; the paid
// "rewardedVideo", which the player asks for, is never capped.

#include "platform/Device.h"
#include "platform/RewardedVideoService.h"
#include "sdk/settings/Settings.h"

#include <memory>
#include <string>

namespace engine {
class SceneObject;
}

namespace sdk {

class HouseAdCaps;

class LocalRewardedVideoService final : public platform::RewardedVideoService {
public:
    // `caps` (optional) must outlive the service.
    LocalRewardedVideoService(platform::Device& device, Settings::LocalAds options, HouseAdCaps* caps = nullptr);

    // The placement of the full-screen break, which the caps govern.
    static constexpr std::string_view kBreakPlacement = "video";
    ~LocalRewardedVideoService() override;

    bool isSupported() const override { return true; }
    bool isInitialized() const override;
    void initialize(std::string_view gameId, bool testMode) override;
    bool isReady(std::string_view placement) const override;
    void show(std::string_view placement, platform::ShowOptions options = {}) override;

    // --- for tests and the scenario runner ---
    std::string gameId() const;
    bool testMode() const;
    // The full-screen video panel (null before the first show).
    engine::SceneObject* view() const;
    bool playing() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace sdk
