/*
 * Starts the ad services once, requests every banner placement and the interstitial up front, and
 * afterwards only shows or hides what has already loaded. Calls from the game go through guards
 * that check reachability, then initialisation, then readiness, and do nothing when one of them
 * fails. Notifications travel the other way: relay() wraps a handler so that it runs only while
 * the manager exists, the handler leaves a flag or queue entry, and deliverPending() acts on it in
 * the next update(). The Pending block is the state both sides share. Identifiers must be filled
 * in before start(), because the requests read them there.
 */
#include "services/Ads_Manager.h"

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "frontend/MainManager.h"
#include "game/GameManager.h"
#include "platform/Device.h"
#include "platform/Services.h"

#include <mutex>
#include <utility>
#include <vector>

namespace game {

using platform::AdPosition;
using platform::AdSize;
using platform::BannerHandle;
using platform::Services;
using platform::ShowResult;

// Set by the first copy to wake up; later copies destroy themselves in awake() and leave it alone.
engine::Ref<Ads_Manager> Ads_Manager::Instance;

// What the services' notifications leave for the main thread. Shared with
// the callbacks so that a late notification never touches a dead manager.
struct Ads_Manager::Pending {
    // Held while a notification runs; the manager's destructor takes it to
    // make sure none runs after it is gone.
    std::mutex ownerMutex;
    // Null once the manager is destroyed. Callbacks must read it under ownerMutex and keep the
    // lock for the whole call they make through it.
    Ads_Manager* owner = nullptr;

    // Guards the two vectors only. A relayed handler takes it while already holding ownerMutex, so
    // code that needs both must lock in that order, or the two threads could block each other.
    std::mutex mutex;
    std::vector<BannerHandle> bannersToDetach;
    std::vector<ShowResult> results;
    // Flags, not queues: two closes that arrive before one update() lead to a single new request.
    std::atomic<bool> interstitialClosed{false};
    std::atomic<bool> interstitialLeftApplication{false};
};

namespace {
// Placement names of the rewarded-video service. Readiness is tracked per placement, so isReady()
// and show() must be given the same one.
constexpr const char* kBreakPlacement = "video";
constexpr const char* kRewardedPlacement = "rewardedVideo";
} // namespace

// The strings are the names these actions are called by; renaming a method does not change them,
// so callers that use the string keep working only while it stays as it is.
Ads_Manager::Ads_Manager() : pending_(std::make_shared<Pending>()) {
    pending_->owner = this;
    answerAs("Ads_Manager");
    answer("ShowSmallPlexaBanner", [this] { ShowSmallPlexaBanner(); });
    answer("HideSmallPlexaBanner", [this] { HideSmallPlexaBanner(); });
    answer("ShowInterstitial", [this] { ShowInterstitial(); });
    answer("Show_Vantro_Plexa", [this] { Show_Vantro_Plexa(); });
    answer("InitVantroAds", [this] { InitVantroAds(); });
    answer("ShowVantroRewardedVideoAd", [this] { ShowVantroRewardedVideoAd(); });
}

Ads_Manager::~Ads_Manager() {
    // A notification still waiting for this lock gets it afterwards, finds owner null and returns.
    // Pending itself stays alive through the shared pointer that each callback holds.
    std::lock_guard lock(pending_->ownerMutex);
    pending_->owner = nullptr;
}

// --- lifecycle ---

void Ads_Manager::awake() {
    // Done before the duplicate check, so a copy that is about to remove itself also applies it.
    engine::guard("Ads_Manager.keepScreenOn", [] {
        Services::device().setScreenSleepTimeout(platform::Device::SleepTimeout::Never);
    });
    // Returning to the boot scene can create a second manager. The first one holds the live banner
    // handles and loaded flags, so the newcomer goes and Instance stays as it was.
    if (Instance && Instance.get() != this) {
        engine::destroy(object());
        return;
    }
    Instance = this;
    object().surviveLoads();
}

void Ads_Manager::start() {
    // A copy that removed itself at wake-up never starts (destroyed objects
    // do not start); this keeps the rule even if it did.
    if (Instance.tryGet() != this) return;
    // Has to come before InitializeAds(), which passes these fields to the service as it creates
    // each ad. The rewarded video has no test identifier; it receives enableTestMode as a flag
    // instead.
    if (enableTestMode) {
        SmallBannerTopMid = SmallBannerBottomRight = SmallBannerTopRightt = SmallBannerTopLeft =
            LargeBannerBottomRight = LargeBannerBottomLeft = LargeBannerTopLeft = testBannerID;
        interstitialID = testInterstitialID;
    }
    // The rewarded-video service is ours to start; without it neither
    // placement is ever ready and the video offers cannot pay.
    engine::guard("Ads_Manager.InitVantroAds", [this] { InitVantroAds(); });
    // When offline, nothing is requested now; the first show call made with a connection starts
    // the ads through CheckInitialization().
    if (IsInternetConnection())
        InitializeAds();
    else
        isAdInitialized = false;
}

void Ads_Manager::update() { deliverPending(); }

void Ads_Manager::deliverPending() {
    Pending& p = *pending_;
    // Emptied into locals so that the lock is not held while services and game code run. Whatever
    // is queued meanwhile lands in the fresh vectors and waits for the next update().
    std::vector<BannerHandle> detach;
    std::vector<ShowResult> results;
    {
        std::lock_guard lock(p.mutex);
        detach.swap(p.bannersToDetach);
        results.swap(p.results);
    }
    for (BannerHandle banner : detach)
        engine::guard("Ads_Manager.detach", [&] { Services::ads().setBannerHandlers(banner, {}); });

    // Handled before the close on purpose. If both flags are set in one frame, this branch clears
    // interstitialClosed, the test below then reads false and no new interstitial is requested.
    if (p.interstitialLeftApplication.exchange(false)) {
        // A close that follows leaving the game no longer reloads.
        p.interstitialClosed = false;
        engine::guard("Ads_Manager.HandleInterstitialLeftApplication",
                      [&] { Services::ads().setInterstitialHandlers(interstitial, {}); });
    }
    if (p.interstitialClosed.exchange(false))
        engine::guard("Ads_Manager.HandleInterstitialClosed", [this] { RequestInterstitial(); });

    // Each result has its own guard, so a failure while paying one does not lose those behind it.
    for (ShowResult result : results)
        engine::guard("Ads_Manager.HandleShowResult", [&] { HandleShowResult(result); });
}

// A notification handler that reaches the manager only while it exists.
platform::AdHandler Ads_Manager::relay(void (Ads_Manager::*handler)()) const {
    // Captures the shared block instead of this, since the service may keep the callback longer
    // than the manager lives.
    return [pending = pending_, handler] {
        std::lock_guard lock(pending->ownerMutex);
        if (pending->owner) (pending->owner->*handler)();
    };
}

// --- reachability and initialisation ---

bool Ads_Manager::IsInternetConnection() {
    // Stays true if the device query fails inside the guard, so a failed query counts as online;
    // isInternet then keeps its previous value.
    bool answer = true;
    engine::guard("Ads_Manager.IsInternetConnection", [&] {
        isInternet = Services::device().internetReachable();
        answer = isInternet;
    });
    return answer;
}

// True only if the ads were started before this call. After an offline start, the first show call
// with a connection lands here, starts everything and gets false, so it shows nothing; a later
// call passes once its banner has loaded.
bool Ads_Manager::CheckInitialization() {
    if (isAdInitialized) return true;
    isAdInitialized = false;
    InitializeAds();
    return false;
}

void Ads_Manager::InitializeAds() {
    isAdInitialized = true;
    // Without a started service there is nothing to request from, so a failed call ends here.
    const bool initialised =
        engine::guard("Ads_Manager.InitializeAds", [this] { Services::ads().initialize(appID); });
    if (!initialised) return;
    // Guarded one by one: if one placement fails, the others are still requested.
    engine::guard("Ads_Manager.RequestBanner", [this] { RequestBanner(); });
    engine::guard("Ads_Manager.RequestBannerLevels", [this] { RequestBannerLevels(); });
    engine::guard("Ads_Manager.RequestSmallBannerTopRight", [this] { RequestSmallBannerTopRight(); });
    engine::guard("Ads_Manager.RequestSmallBannerTopRLeft", [this] { RequestSmallBannerTopRLeft(); });
    engine::guard("Ads_Manager.RequestLargeBanner", [this] { RequestLargeBanner(); });
    engine::guard("Ads_Manager.RequestLargeBannerPanels", [this] { RequestLargeBannerPanels(); });
    engine::guard("Ads_Manager.RequestLargeBannerLoading", [this] { RequestLargeBannerLoading(); });
    engine::guard("Ads_Manager.RequestLargeBannerBL", [this] { RequestLargeBannerBL(); });
    engine::guard("Ads_Manager.RequestInterstitial", [this] { RequestInterstitial(); });
}

platform::AdRequest Ads_Manager::CreateAdRequest() { return platform::AdRequest{}; }

// --- banner placements ---

void Ads_Manager::request(BannerHandle& handle, AdSize size, AdPosition anchor, const std::string& adUnit,
                          void (Ads_Manager::*loaded)(), void (Ads_Manager::*leftApplication)()) {
    // A placement that already has a handle is left alone, so repeating a request neither creates
    // a second banner nor loses the first.
    if (handle) return;
    auto& ads = Services::ads();
    handle = ads.createBanner(adUnit, size, anchor);
    platform::BannerHandlers handlers;
    handlers.loaded = relay(loaded);
    handlers.leftApplication = relay(leftApplication);
    // Attached before loading starts, so that a quick loaded notification is not missed; without
    // it the placement's flag would stay false and show() would keep refusing.
    ads.setBannerHandlers(handle, std::move(handlers));
    ads.loadBanner(handle, CreateAdRequest());
    // Banners load out of sight and appear only through show().
    ads.hideBanner(handle);
}

void Ads_Manager::RequestBanner() {
    // The names differ by one letter: SmallBanerTopMid is the screen position, SmallBannerTopMid
    // the ad unit.
    request(smallbannerView, AdSize::Banner, SmallBanerTopMid, SmallBannerTopMid, &Ads_Manager::HandleAdLoaded,
            &Ads_Manager::HandleAdLeftApplication);
}
void Ads_Manager::RequestBannerLevels() {
    request(smallbannerViewLevels, AdSize::Banner, SmallBanerBottomRight, SmallBannerBottomRight,
            &Ads_Manager::HandleAdLoadedLevels, &Ads_Manager::HandleAdLeftApplicationLevels);
}
void Ads_Manager::RequestSmallBannerTopRight() {
    // Here SmallBannerTopRight is the position, and SmallBannerTopRightt, with the double t, is
    // the ad unit.
    request(SmallBannerViewTopRight, AdSize::Banner, SmallBannerTopRight, SmallBannerTopRightt,
            &Ads_Manager::HandleSmallBannerTopRight, &Ads_Manager::HandleSmallBannerTopRightApplicationPanels);
}
void Ads_Manager::RequestSmallBannerTopRLeft() {
    request(SmallBannerViewTopLeft, AdSize::Banner, SmallBanerTopLeft, SmallBannerTopLeft,
            &Ads_Manager::HandleSmallBannerTopLeft, &Ads_Manager::HandleSmallBannerTopLeftApplicationPanels);
}
void Ads_Manager::RequestLargeBanner() {
    // Same size, position and ad unit as RequestSmallBannerTopRight(), but with its own handle and
    // loaded flag, so the two are shown and hidden independently.
    request(largebannerView, AdSize::Banner, SmallBannerTopRight, SmallBannerTopRightt,
            &Ads_Manager::HandleLargeBannerAdLoaded, &Ads_Manager::HandleLargeBannerAdLeftApplication);
}
void Ads_Manager::RequestLargeBannerPanels() {
    request(largebannerViewPanels, AdSize::MediumRectangle, LargeBanerTopLeft, LargeBannerTopLeft,
            &Ads_Manager::HandleLargeBannerAdLoadedPanels, &Ads_Manager::HandleLargeBannerAdLeftApplicationPanels);
}
void Ads_Manager::RequestLargeBannerLoading() {
    request(largebannerViewLoading, AdSize::MediumRectangle, bannerLargePositionLoading, LargeBannerBottomRight,
            &Ads_Manager::HandleLargeBannerAdLoadedLoading, &Ads_Manager::HandleLargeBannerAdLeftApplicationLoading);
}
void Ads_Manager::RequestLargeBannerBL() {
    request(largebannerViewBL, AdSize::MediumRectangle, LargeBanerBottomLeft, LargeBannerBottomLeft,
            &Ads_Manager::HandleLargeBannerBLLoadedLoading, &Ads_Manager::HandleLargeBannerBLLeftApplicationLoading);
}

void Ads_Manager::show(BannerHandle handle, const std::atomic<bool>& onceLoaded) {
    engine::guard("Ads_Manager.show", [&] {
        // Asked first so that an offline call does not start the ad service.
        if (!IsInternetConnection()) return;
        if (!CheckInitialization()) return;
        if (!onceLoaded) return;
        Services::ads().showBanner(handle);
    });
}

void Ads_Manager::hide(BannerHandle handle, const std::atomic<bool>& onceLoaded) {
    engine::guard("Ads_Manager.hide", [&] {
        // Checked before CheckInitialization(), unlike in show(): hiding a banner that never
        // loaded must not start the ads as a side effect.
        if (!onceLoaded) return;
        if (!CheckInitialization()) return;
        Services::ads().hideBanner(handle);
    });
}

void Ads_Manager::destroyBanner(BannerHandle handle) {
    engine::guard("Ads_Manager.destroy", [&] { Services::ads().destroyBanner(handle); });
}

// Each pair below must pass the handle together with the flag of the same placement; a mismatch
// would compile and test the wrong banner.
void Ads_Manager::ShowSmallPlexaBanner() { show(smallbannerView, SmallBannerOnceLoaded); }
void Ads_Manager::HideSmallPlexaBanner() { hide(smallbannerView, SmallBannerOnceLoaded); }
void Ads_Manager::DestroySmallBanner() { destroyBanner(smallbannerView); }
void Ads_Manager::ShowSmallPlexaBannerLevels() { show(smallbannerViewLevels, SmallBannerOnceLoadedLevels); }
void Ads_Manager::HideSmallPlexaBannerLevels() { hide(smallbannerViewLevels, SmallBannerOnceLoadedLevels); }
void Ads_Manager::DestroySmallBannerLevels() { destroyBanner(smallbannerViewLevels); }
// Despite its name, this drives the small top-right placement; ShowLargePlexaBanner() drives the
// other one at that corner.
void Ads_Manager::ShowLargeBannerTopRight() { show(SmallBannerViewTopRight, SmallBannerOnceLoadedTopRight); }
void Ads_Manager::HideLargeBannerTopRight() { hide(SmallBannerViewTopRight, SmallBannerOnceLoadedTopRight); }
void Ads_Manager::ShowSmallBannerTopLeft() { show(SmallBannerViewTopLeft, SmallBannerOnceLoadedTopLeft); }
void Ads_Manager::HideSmallBannerTopLeft() { hide(SmallBannerViewTopLeft, SmallBannerOnceLoadedTopLeft); }
void Ads_Manager::ShowLargePlexaBanner() { show(largebannerView, LargeBannerOnceLoaded); }
void Ads_Manager::HideLargePlexaBanner() { hide(largebannerView, LargeBannerOnceLoaded); }
void Ads_Manager::DestroyLargeBanner() { destroyBanner(largebannerView); }
void Ads_Manager::ShowLargePlexaBannerPanels() { show(largebannerViewPanels, LargeBannerOnceLoadedPanels); }
void Ads_Manager::HideLargePlexaBannerPanels() { hide(largebannerViewPanels, LargeBannerOnceLoadedPanels); }
void Ads_Manager::DestroyLargeBannerPanels() { destroyBanner(largebannerViewPanels); }
void Ads_Manager::ShowLargePlexaBannerLoading() { show(largebannerViewLoading, LargeBannerOnceLoadedLoading); }
void Ads_Manager::HideLargePlexaBannerLoading() { hide(largebannerViewLoading, LargeBannerOnceLoadedLoading); }
void Ads_Manager::ShowLargePlexaBannerBL() { show(largebannerViewBL, LargeBannerBottomLeftOnceLoaded); }
void Ads_Manager::HideLargePlexaBannerBL() { hide(largebannerViewBL, LargeBannerBottomLeftOnceLoaded); }

// --- banner notifications: set a flag, or leave the detaching to update() ---

void Ads_Manager::detachLater(BannerHandle handle) {
    // Runs inside a relayed handler, possibly on the service's thread, so it only queues the
    // handle; deliverPending() replaces the handlers with empty ones.
    std::lock_guard lock(pending_->mutex);
    pending_->bannersToDetach.push_back(handle);
}

// The loaded flags are set here and not cleared in this class, so a banner counts as loaded from
// its first load onwards.
void Ads_Manager::HandleAdLoaded() { SmallBannerOnceLoaded = true; }
void Ads_Manager::HandleAdLeftApplication() { detachLater(smallbannerView); }
void Ads_Manager::HandleAdLoadedLevels() { SmallBannerOnceLoadedLevels = true; }
void Ads_Manager::HandleAdLeftApplicationLevels() { detachLater(smallbannerViewLevels); }
void Ads_Manager::HandleSmallBannerTopRight() { SmallBannerOnceLoadedTopRight = true; }
void Ads_Manager::HandleSmallBannerTopRightApplicationPanels() { detachLater(SmallBannerViewTopRight); }
void Ads_Manager::HandleSmallBannerTopLeft() { SmallBannerOnceLoadedTopLeft = true; }
void Ads_Manager::HandleSmallBannerTopLeftApplicationPanels() { detachLater(SmallBannerViewTopLeft); }
void Ads_Manager::HandleLargeBannerAdLoaded() { LargeBannerOnceLoaded = true; }
void Ads_Manager::HandleLargeBannerAdLeftApplication() { detachLater(largebannerView); }
void Ads_Manager::HandleLargeBannerAdLoadedPanels() { LargeBannerOnceLoadedPanels = true; }
void Ads_Manager::HandleLargeBannerAdLeftApplicationPanels() { detachLater(largebannerViewPanels); }
void Ads_Manager::HandleLargeBannerAdLoadedLoading() { LargeBannerOnceLoadedLoading = true; }
void Ads_Manager::HandleLargeBannerAdLeftApplicationLoading() { detachLater(largebannerViewLoading); }
void Ads_Manager::HandleLargeBannerBLLoadedLoading() { LargeBannerBottomLeftOnceLoaded = true; }
void Ads_Manager::HandleLargeBannerBLLeftApplicationLoading() { detachLater(largebannerViewBL); }
void Ads_Manager::HandleAdFailedToLoad() {}
void Ads_Manager::HandleAdFailedToLoadLevels() {}

// --- interstitial ---

void Ads_Manager::RequestInterstitial() {
    auto& ads = Services::ads();
    // Runs at initialisation and again after a close. The new handle replaces the old, so the show
    // methods ask about the latest interstitial.
    interstitial = ads.createInterstitial(interstitialID);
    platform::InterstitialHandlers handlers;
    handlers.loaded = relay(&Ads_Manager::HandleInterstitialLoaded);
    handlers.closed = relay(&Ads_Manager::HandleInterstitialClosed);
    handlers.leftApplication = relay(&Ads_Manager::HandleInterstitialLeftApplication);
    ads.setInterstitialHandlers(interstitial, std::move(handlers));
    ads.loadInterstitial(interstitial, CreateAdRequest());
}

// Nothing to record: the show methods ask the service whether the interstitial is loaded.
void Ads_Manager::HandleInterstitialLoaded() {}
void Ads_Manager::HandleInterstitialClosed() { pending_->interstitialClosed = true; }
void Ads_Manager::HandleInterstitialLeftApplication() { pending_->interstitialLeftApplication = true; }

void Ads_Manager::ShowInterstitial() {
    engine::guard("Ads_Manager.ShowInterstitial", [this] {
        if (!IsInternetConnection()) return;
        if (!CheckInitialization()) return;
        auto& ads = Services::ads();
        if (ads.interstitialLoaded(interstitial)) ads.showInterstitial(interstitial);
    });
}

void Ads_Manager::Show_Vantro_Plexa() {
    engine::guard("Ads_Manager.Show_Vantro_Plexa", [this] {
        if (!IsInternetConnection()) return;
        if (!CheckInitialization()) return;
        auto& video = Services::rewardedVideo();
        // The video comes first, and the interstitial fills in when no video is ready. No result
        // callback is passed, so this break pays no reward.
        if (video.isReady(kBreakPlacement)) {
            video.show(kBreakPlacement);
            return;
        }
        auto& ads = Services::ads();
        if (ads.interstitialLoaded(interstitial)) ads.showInterstitial(interstitial);
    });
}

// --- rewarded video ---

void Ads_Manager::InitVantroAds() {
    engine::guard("Ads_Manager.InitVantroAds", [this] {
        // Can be called repeatedly: start() runs it and it can be invoked by name, while the
        // checks below let only an uninitialised, supported service through.
        if (vantroAdID.empty()) {
            engine::Log::error(
                "The rewarded-video ad service cannot be initialised: its game identifier is missing or empty.");
            return;
        }
        auto& video = Services::rewardedVideo();
        if (!video.isSupported()) return;
        if (video.isInitialized()) {
            engine::Log::info("The rewarded-video ad service is already initialised.");
            return;
        }
        video.initialize(vantroAdID, enableTestMode);
    });
}

bool Ads_Manager::isRewardedReady() {
    bool ready = true;
    engine::guard("Ads_Manager.isRewardedReady", [&] {
        // CheckInitialization() returns false on the call that starts the ads, so that call
        // reports not ready even if a video is available.
        if (IsInternetConnection() && CheckInitialization())
            ready = Services::rewardedVideo().isReady(kRewardedPlacement);
        else
            ready = false;
    });
    return ready;
}

void Ads_Manager::ShowVantroRewardedVideoAd() {
    engine::guard("Ads_Manager.ShowVantroRewardedVideoAd", [this] {
        // The result may come on the service's thread: queue it for update().
        platform::ShowOptions options;
        // Holds only the shared block, so a result arriving after the manager is gone is stored
        // and never paid.
        options.resultCallback = [pending = pending_](ShowResult result) {
            std::lock_guard lock(pending->mutex);
            pending->results.push_back(result);
        };
        auto& video = Services::rewardedVideo();
        if (video.isReady(kRewardedPlacement)) {
            video.show(kRewardedPlacement, std::move(options));
            return;
        }
        if (MainManager::instance) MainManager::instance->showVideoWarning();
    });
}

void Ads_Manager::ShowVantroVideoAd() {}
void Ads_Manager::Show_Vantro() {}

void Ads_Manager::HandleShowResult(ShowResult result) {
    switch (result) {
    case ShowResult::Finished: {
        auto* menu = MainManager::instance.tryGet();
        const bool coinsPanelOpen = menu && menu->coinsPanel && menu->coinsPanel->activeSelf();
        // store_video tells which offer the video was for. True with the coins panel open pays the
        // menu's reward; false doubles the level's coins; true with the panel closed pays nothing.
        if (MainManager::store_video && coinsPanelOpen)
            menu->coinsRewardOnVideo();
        else if (!MainManager::store_video)
            GameManager::instance->doubleCoinsReward();
        break;
    }
    case ShowResult::Skipped:
        break;
    case ShowResult::Failed: {
        engine::Log::error("Video failed to show.");
        auto* menu = MainManager::instance.tryGet();
        // The warning goes to the screen in view: the menu when its coins panel is visible,
        // otherwise the game's own.
        if (menu && menu->coinsPanel && menu->coinsPanel->activeInHierarchy())
            menu->showVideoWarning();
        else if (GameManager::instance)
            GameManager::instance->videoWarning->setActive(true);
        break;
    }
    }
}

} // namespace game
