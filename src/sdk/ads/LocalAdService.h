#pragma once
// A stand-in for a real banner and interstitial SDK: house ads for this
// game's own modes and cars, drawn as interface objects in the engine's
// survivors' scene, on top of every scene. Nothing is fetched: a load
// completes after a configurable delay of the engine's real time, and fails
// when the device is offline or the settings ask for failures.
//
// With caps (HouseAdCaps) a banner at a placement the caps do not fill
// fails to load, as with no ad to serve, and the interstitial answers "not
// loaded" while a cap holds the next break back.
//
// Notifications come from a thread of the service's own (as a real SDK's
// may), one at a time; setting handlers waits for a notification in
// progress, so a handler that was replaced never runs afterwards. Every
// other call belongs on the engine's main thread.

#include "platform/AdService.h"
#include "platform/Device.h"
#include "sdk/settings/Settings.h"

#include <memory>
#include <string>

namespace engine {
class SceneObject;
}

namespace sdk {

class HouseAdCaps;

class LocalAdService final : public platform::AdService {
public:
    // `caps` (optional) must outlive the service.
    LocalAdService(platform::Device& device, Settings::LocalAds options, bool notifyOnOwnThread = true,
                   HouseAdCaps* caps = nullptr);
    ~LocalAdService() override;

    void initialize(std::string_view appId) override;
    platform::BannerHandle createBanner(std::string_view adUnitId, platform::AdSize size,
                                        platform::AdPosition position) override;
    void setBannerHandlers(platform::BannerHandle banner, platform::BannerHandlers handlers) override;
    void loadBanner(platform::BannerHandle banner, const platform::AdRequest& request) override;
    void showBanner(platform::BannerHandle banner) override;
    void hideBanner(platform::BannerHandle banner) override;
    void destroyBanner(platform::BannerHandle banner) override;

    platform::InterstitialHandle createInterstitial(std::string_view adUnitId) override;
    void setInterstitialHandlers(platform::InterstitialHandle interstitial,
                                 platform::InterstitialHandlers handlers) override;
    void loadInterstitial(platform::InterstitialHandle interstitial, const platform::AdRequest& request) override;
    bool interstitialLoaded(platform::InterstitialHandle interstitial) const override;
    void showInterstitial(platform::InterstitialHandle interstitial) override;

    // --- for tests and the scenario runner ---
    bool initialized() const;
    std::string appId() const;
    // The banner's interface object (null when unknown or destroyed).
    engine::SceneObject* bannerView(platform::BannerHandle banner) const;
    bool bannerShown(platform::BannerHandle banner) const;
    // The full-screen interstitial panel (null before the first show).
    engine::SceneObject* interstitialView() const;
    // Blocks until every notification queued so far has been delivered.
    void waitForNotifications();

    // Banners show a new promotion this often while loaded.
    static constexpr double kRefreshSeconds = 30.0;

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace sdk
