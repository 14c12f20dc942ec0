#pragma once
// A stand-in for a real rewarded-video SDK: a full-screen house video for
// this game with a countdown and a skip button, drawn in the engine's
// survivors' scene. Placements become ready a configurable delay of real
// time after initialisation and after each show, while the device is
// online. With "fail videos" set a ready placement fails when shown; a
// show of a placement that is not ready fails too.
// Results are delivered on the main thread, from the engine's frame.

#include "platform/Device.h"
#include "platform/RewardedVideoService.h"
#include "sdk/settings/Settings.h"

#include <memory>
#include <string>

namespace engine {
class SceneObject;
}

namespace sdk {

class LocalRewardedVideoService final : public platform::RewardedVideoService {
public:
    LocalRewardedVideoService(platform::Device& device, Settings::LocalAds options);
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
