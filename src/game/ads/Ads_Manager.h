#pragma once
// The one object through which every screen shows and hides advertising:
// eight banner placements, the interstitial, the full-screen break and the
// rewarded video. It lives on a boot-scene object that survives every scene
// load and is reached through Ads_Manager::Instance.
//
// Identifiers come from the settings file: the scene builder that creates
// the manager fills appID, the seven banner ad unit fields, interstitialID,
// vantroAdID, the two test ad units and enableTestMode (see
// docs/ads-and-settings.md).
//
// The ad services may notify from threads of their own. The handlers below
// then only set flags; whatever must touch the services or the scene (the
// next interstitial, detaching handlers, paying a rewarded video) happens in
// update(), on the main thread.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "platform/AdService.h"
#include "platform/RewardedVideoService.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>

namespace game {

class Ads_Manager : public engine::Behaviour {
public:
    static engine::Ref<Ads_Manager> Instance;

    std::string appID;
    std::string SmallBannerTopMid;
    std::string SmallBannerBottomRight;
    std::string SmallBannerTopRightt;
    std::string SmallBannerTopLeft;
    std::string LargeBannerBottomRight;
    std::string LargeBannerBottomLeft;
    std::string LargeBannerTopLeft;
    platform::AdPosition SmallBanerTopMid = platform::AdPosition::Top;
    platform::AdPosition SmallBanerBottomRight = platform::AdPosition::BottomRight;
    platform::AdPosition SmallBanerTopLeft = platform::AdPosition::TopLeft;
    platform::AdPosition SmallBannerTopRight = platform::AdPosition::TopRight;
    platform::AdPosition LargeBanerTopLeft = platform::AdPosition::TopLeft;
    platform::AdPosition bannerLargePositionLoading = platform::AdPosition::BottomRight;
    platform::AdPosition LargeBanerBottomLeft = platform::AdPosition::BottomLeft;
    std::string interstitialID;
    std::string vantroAdID;
    bool enableTestMode = false;
    platform::BannerHandle smallbannerView;
    platform::BannerHandle smallbannerViewLevels;
    platform::BannerHandle SmallBannerViewTopRight;
    platform::BannerHandle SmallBannerViewTopLeft;
    platform::BannerHandle largebannerView;
    platform::BannerHandle largebannerViewPanels;
    platform::BannerHandle largebannerViewLoading;
    platform::BannerHandle largebannerViewBL;
    platform::InterstitialHandle interstitial;
    // Written by the services' notifications, possibly on their own thread.
    std::atomic<bool> SmallBannerOnceLoaded{false};
    std::atomic<bool> SmallBannerOnceLoadedLevels{false};
    std::atomic<bool> LargeBannerOnceLoaded{false};
    std::atomic<bool> LargeBannerOnceLoadedPanels{false};
    std::atomic<bool> SmallBannerOnceLoadedTopRight{false};
    std::atomic<bool> SmallBannerOnceLoadedTopLeft{false};
    std::atomic<bool> LargeBannerOnceLoadedLoading{false};
    std::atomic<bool> LargeBannerBottomLeftOnceLoaded{false};
    bool isInternet = false;
    bool isAdInitialized = false;

    // Test ad units that replace the banner units and interstitialID at
    // start-up when enableTestMode is set (from the settings file).
    std::string testBannerID;
    std::string testInterstitialID;

    Ads_Manager();
    ~Ads_Manager() override;

    void awake() override;
    void start() override;
    void update() override;

    bool IsInternetConnection();

    // Banners: show only when reachable, initialised and loaded once; hide
    // only when loaded once and initialised.
    void ShowSmallPlexaBanner();
    void HideSmallPlexaBanner();
    void DestroySmallBanner();
    void ShowSmallPlexaBannerLevels();
    void HideSmallPlexaBannerLevels();
    void DestroySmallBannerLevels();
    void ShowLargeBannerTopRight();
    void HideLargeBannerTopRight();
    void ShowSmallBannerTopLeft();
    void HideSmallBannerTopLeft();
    void ShowLargePlexaBanner();
    void HideLargePlexaBanner();
    void DestroyLargeBanner();
    void ShowLargePlexaBannerPanels();
    void HideLargePlexaBannerPanels();
    void DestroyLargeBannerPanels();
    void ShowLargePlexaBannerLoading();
    void HideLargePlexaBannerLoading();
    void ShowLargePlexaBannerBL();
    void HideLargePlexaBannerBL();

    // Full screen.
    void ShowInterstitial();
    void Show_Vantro_Plexa();
    void InitVantroAds();
    bool isRewardedReady();
    void ShowVantroRewardedVideoAd();
    void ShowVantroVideoAd();
    void Show_Vantro();

    // Banner notifications (loaded / left the application).
    void HandleAdLoaded();
    void HandleAdLeftApplication();
    void HandleAdLoadedLevels();
    void HandleAdLeftApplicationLevels();
    void HandleSmallBannerTopRight();
    void HandleSmallBannerTopRightApplicationPanels();
    void HandleSmallBannerTopLeft();
    void HandleSmallBannerTopLeftApplicationPanels();
    void HandleLargeBannerAdLoaded();
    void HandleLargeBannerAdLeftApplication();
    void HandleLargeBannerAdLoadedPanels();
    void HandleLargeBannerAdLeftApplicationPanels();
    void HandleLargeBannerAdLoadedLoading();
    void HandleLargeBannerAdLeftApplicationLoading();
    void HandleLargeBannerBLLoadedLoading();
    void HandleLargeBannerBLLeftApplicationLoading();
    // Attached nowhere; no effect.
    void HandleAdFailedToLoad();
    void HandleAdFailedToLoadLevels();

    // Interstitial notifications.
    void HandleInterstitialLoaded();
    void HandleInterstitialClosed();
    void HandleInterstitialLeftApplication();

private:
    struct Pending;

    bool CheckInitialization();
    void InitializeAds();
    platform::AdRequest CreateAdRequest();
    void RequestBanner();
    void RequestBannerLevels();
    void RequestSmallBannerTopRight();
    void RequestSmallBannerTopRLeft();
    void RequestLargeBanner();
    void RequestLargeBannerPanels();
    void RequestLargeBannerLoading();
    void RequestLargeBannerBL();
    void RequestInterstitial();
    void HandleShowResult(platform::ShowResult result);

    // The eight placements, in request order; rows of the table in the source.
    enum class Banner { TopMid, Levels, TopRight, TopLeft, Large, Panels, Loading, BottomLeft };
    static constexpr std::size_t kBannerCount = 8;
    struct Placement;
    static const Placement kPlacements[kBannerCount];
    static const Placement& placement(Banner b);

    void request(Banner b);
    void show(Banner b);
    void hide(Banner b);
    void destroyBanner(Banner b);
    void loaded(Banner b);
    // Detaching the banner's handlers waits for update().
    void leftApplication(Banner b);
    void deliverPending();
    platform::AdHandler relay(void (Ads_Manager::*handler)()) const;

    // Shared with the services' callbacks, which may outlive this behaviour.
    std::shared_ptr<Pending> pending_;
};

} // namespace game
