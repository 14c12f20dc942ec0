/*
 * Drives banners, the interstitial and the videos from the main thread, while the ad services may
 * report back from threads of their own. Start-up initialises the banner and interstitial service
 * when the device is online; otherwise a later call that needs it does so, and that call itself
 * shows nothing. Banner logic sits in request(), show() and hide(), which work on one table row
 * per placement; the named methods just pick the row. Notifications pass through relay() or the
 * video's result callback, leave flags and queue entries, and deliverPending() acts on them at the
 * next update().
 */
#include "game/ads/Ads_Manager.h"

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/MissingReference.h"
#include "engine/core/SceneObject.h"
#include "platform/Device.h"
#include "platform/Services.h"
#include "game/ads/VideoRewardTaker.h"

#include <mutex>
#include <utility>
#include <vector>

namespace game {

using platform::AdPosition;
using platform::AdSize;
using platform::BannerHandle;
using platform::Services;
using platform::ShowResult;

// Set by the first manager to wake; later copies destroy themselves and leave it alone.
engine::Ref<Ads_Manager> Ads_Manager::Instance;

// What the services' notifications leave for the main thread. Shared with
// the callbacks so that a late notification never touches a dead manager.
struct Ads_Manager::Pending {
    // Held while a notification runs; the manager's destructor takes it to
    // make sure none runs after it is gone.
    std::mutex ownerMutex;
    // Read and cleared only under ownerMutex; null once the manager is gone, which turns late
    // notifications into no-ops.
    Ads_Manager* owner = nullptr;

    // Guards the two lists below. The atomic flags need no lock. Where both mutexes are needed,
    // ownerMutex is taken first, because relay() already holds it when a handler locks this one.
    std::mutex mutex;
    std::vector<BannerHandle> bannersToDetach;
    std::vector<ShowResult> results;
    // A flag and not a count: two closes before one update() lead to a single new request.
    std::atomic<bool> interstitialClosed{false};
    std::atomic<bool> interstitialLeftApplication{false};
};

namespace {
// Shown by Show_Vantro_Plexa() without a result callback, so watching it never reaches
// HandleShowResult().
constexpr const char* kBreakPlacement = "video";
// Shown with a result callback; this is the placement that can pay coins.
constexpr const char* kRewardedPlacement = "rewardedVideo";
} // namespace

// The eight banner placements, one row each, in the order of Banner (the
// order they are requested). A new placement is a row here, its fields in the header and its
// named operations as one-line calls below.
struct Ads_Manager::Placement {
    // Pointers to members, so a constant table can name fields of a manager that does not exist
    // yet; they are applied with this->* at each use.
    BannerHandle Ads_Manager::*handle;
    AdSize size;
    AdPosition Ads_Manager::*anchor;
    // Two rows may name the same ad unit or anchor field, but each has a handle and a loaded flag
    // of its own.
    std::string Ads_Manager::*adUnit;
    std::atomic<bool> Ads_Manager::*onceLoaded;
    void (Ads_Manager::*requestOp)();
    // Label for the guard around this row's request, so a failure can be told apart by placement.
    const char* requestGuard;
    void (Ads_Manager::*loaded)();
    void (Ads_Manager::*leftApplication)();
};

using M = Ads_Manager;
// Rows are found by position, so they must stay in step with the Banner enum. For example,
// Banner::Panels has value 5 and picks the sixth row, a medium rectangle at LargeBanerTopLeft.
const Ads_Manager::Placement Ads_Manager::kPlacements[Ads_Manager::kBannerCount] = {
    {&M::smallbannerView, AdSize::Banner, &M::SmallBanerTopMid, &M::SmallBannerTopMid,
     &M::SmallBannerOnceLoaded, &M::RequestBanner, "Ads_Manager.RequestBanner", &M::HandleAdLoaded,
     &M::HandleAdLeftApplication},
    {&M::smallbannerViewLevels, AdSize::Banner, &M::SmallBanerBottomRight,
     &M::SmallBannerBottomRight, &M::SmallBannerOnceLoadedLevels, &M::RequestBannerLevels,
     "Ads_Manager.RequestBannerLevels", &M::HandleAdLoadedLevels, &M::HandleAdLeftApplicationLevels},
    {&M::SmallBannerViewTopRight, AdSize::Banner, &M::SmallBannerTopRight,
     &M::SmallBannerTopRightt, &M::SmallBannerOnceLoadedTopRight, &M::RequestSmallBannerTopRight,
     "Ads_Manager.RequestSmallBannerTopRight", &M::HandleSmallBannerTopRight,
     &M::HandleSmallBannerTopRightApplicationPanels},
    {&M::SmallBannerViewTopLeft, AdSize::Banner, &M::SmallBanerTopLeft, &M::SmallBannerTopLeft,
     &M::SmallBannerOnceLoadedTopLeft, &M::RequestSmallBannerTopRLeft, "Ads_Manager.RequestSmallBannerTopRLeft",
     &M::HandleSmallBannerTopLeft, &M::HandleSmallBannerTopLeftApplicationPanels},
    // A standard banner (not a medium rectangle) from the top-right fields,
    // apart from SmallBannerViewTopRight.
    {&M::largebannerView, AdSize::Banner, &M::SmallBannerTopRight, &M::SmallBannerTopRightt,
     &M::LargeBannerOnceLoaded, &M::RequestLargeBanner, "Ads_Manager.RequestLargeBanner",
     &M::HandleLargeBannerAdLoaded, &M::HandleLargeBannerAdLeftApplication},
    {&M::largebannerViewPanels, AdSize::MediumRectangle, &M::LargeBanerTopLeft,
     &M::LargeBannerTopLeft, &M::LargeBannerOnceLoadedPanels, &M::RequestLargeBannerPanels,
     "Ads_Manager.RequestLargeBannerPanels", &M::HandleLargeBannerAdLoadedPanels,
     &M::HandleLargeBannerAdLeftApplicationPanels},
    {&M::largebannerViewLoading, AdSize::MediumRectangle, &M::bannerLargePositionLoading,
     &M::LargeBannerBottomRight, &M::LargeBannerOnceLoadedLoading, &M::RequestLargeBannerLoading,
     "Ads_Manager.RequestLargeBannerLoading", &M::HandleLargeBannerAdLoadedLoading,
     &M::HandleLargeBannerAdLeftApplicationLoading},
    {&M::largebannerViewBL, AdSize::MediumRectangle, &M::LargeBanerBottomLeft,
     &M::LargeBannerBottomLeft, &M::LargeBannerBottomLeftOnceLoaded, &M::RequestLargeBannerBL,
     "Ads_Manager.RequestLargeBannerBL", &M::HandleLargeBannerBLLoadedLoading,
     &M::HandleLargeBannerBLLeftApplicationLoading},
};

// No range check: the index is valid because each Banner value has a row.
const Ads_Manager::Placement& Ads_Manager::placement(Banner b) { return kPlacements[static_cast<std::size_t>(b)]; }

// The shared state is created before anything else, since relay() and the result callback copy
// this pointer into what they hand to the services.
Ads_Manager::Ads_Manager() : pending_(std::make_shared<Pending>()) {
    pending_->owner = this;
    answerAs("Ads_Manager");
    // The strings are independent of the method names: renaming a method does not change the name
    // it answers to.
    answer("ShowSmallPlexaBanner", [this] { ShowSmallPlexaBanner(); });
    answer("HideSmallPlexaBanner", [this] { HideSmallPlexaBanner(); });
    answer("ShowInterstitial", [this] { ShowInterstitial(); });
    answer("Show_Vantro_Plexa", [this] { Show_Vantro_Plexa(); });
    answer("InitVantroAds", [this] { InitVantroAds(); });
    answer("ShowVantroRewardedVideoAd", [this] { ShowVantroRewardedVideoAd(); });
}

// Waits for a relayed notification that is still running, then cuts the link. The shared state
// itself lives on for as long as some callback holds it.
Ads_Manager::~Ads_Manager() {
    std::lock_guard lock(pending_->ownerMutex);
    pending_->owner = nullptr;
}

// --- lifecycle ---

void Ads_Manager::awake() {
    engine::guard("Ads_Manager.keepScreenOn", [] {
        Services::device().setScreenSleepTimeout(platform::Device::SleepTimeout::Never);
    });
    // A second manager, such as one built when its scene loads again, removes itself here. It
    // returns before surviveLoads(), so only the first one is carried across scenes.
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
    if (enableTestMode) {
        // Eight rows cover seven ad unit fields, so the top-right field is simply written twice
        // with the same value. This has to come before InitializeAds(), because request() reads
        // the ad unit when it creates the banner.
        for (const Placement& p : kPlacements) this->*p.adUnit = testBannerID;
        interstitialID = testInterstitialID;
    }
    // The rewarded-video service is ours to start; without it neither
    // placement is ever ready and the video offers cannot pay.
    engine::guard("Ads_Manager.InitVantroAds", [this] { InitVantroAds(); });
    // When offline, the flag stays false, and CheckInitialization() makes the attempt later from a
    // show call.
    if (IsInternetConnection())
        InitializeAds();
    else
        isAdInitialized = false;
}

void Ads_Manager::update() { deliverPending(); }

// Runs the work left by notifications, in a fixed order: detach banners, settle the interstitial,
// then hand out video results. Each item has its own guard, so one failure does not hold up the
// rest.
void Ads_Manager::deliverPending() {
    Pending& p = *pending_;
    std::vector<BannerHandle> detach;
    std::vector<ShowResult> results;
    {
        // The lock covers only the two swaps. Calling the services while holding it could deadlock
        // if they notified at once, since leftApplication() takes the same mutex. Entries that
        // arrive after the swap wait for the next update().
        std::lock_guard lock(p.mutex);
        detach.swap(p.bannersToDetach);
        results.swap(p.results);
    }
    for (BannerHandle banner : detach)
        engine::guard("Ads_Manager.detach", [&] { Services::ads().setBannerHandlers(banner, {}); });

    // exchange() reads and clears in one step, so a notification landing in between is not lost.
    // This flag is handled before the close flag because it may cancel it.
    if (p.interstitialLeftApplication.exchange(false)) {
        // A close that follows leaving the game no longer reloads.
        p.interstitialClosed = false;
        // Empty handlers replace the three set by RequestInterstitial(), so this interstitial no
        // longer reports to the manager.
        engine::guard("Ads_Manager.HandleInterstitialLeftApplication",
                      [&] { Services::ads().setInterstitialHandlers(interstitial, {}); });
    }
    // A close alone leads to one new request; a close and a leave seen in the same update lead to
    // none, because the branch above has cleared this flag.
    if (p.interstitialClosed.exchange(false))
        engine::guard("Ads_Manager.HandleInterstitialClosed", [this] { RequestInterstitial(); });

    for (ShowResult result : results)
        engine::guard("Ads_Manager.HandleShowResult", [&] { HandleShowResult(result); });
}

// A notification handler that reaches the manager only while it exists.
platform::AdHandler Ads_Manager::relay(void (Ads_Manager::*handler)()) const {
    // Captures the shared state and not this, so the services may keep and call the handler after
    // the manager has gone.
    return [pending = pending_, handler] {
        // Held for the whole handler call, which is what makes the destructor wait. The mutex is
        // not recursive, so a handler must neither destroy the manager nor set off another relayed
        // notification on the same thread.
        std::lock_guard lock(pending->ownerMutex);
        if (pending->owner) (pending->owner->*handler)();
    };
}

// --- reachability and initialisation ---

bool Ads_Manager::IsInternetConnection() {
    // Stays true if the query throws; the caller then goes on to its next check, and isInternet
    // keeps its previous value.
    bool answer = true;
    engine::guard("Ads_Manager.IsInternetConnection", [&] {
        isInternet = Services::device().internetReachable();
        answer = isInternet;
    });
    return answer;
}

// Returns true only if initialisation was begun by an earlier call. The call that begins it gets
// false, as nothing it requested can be expected to have loaded yet.
bool Ads_Manager::CheckInitialization() {
    if (isAdInitialized) return true;
    isAdInitialized = false;
    InitializeAds();
    return false;
}

void Ads_Manager::InitializeAds() {
    // Raised before the requests go out, so later calls do not start a second round.
    isAdInitialized = true;
    const bool initialised =
        engine::guard("Ads_Manager.InitializeAds", [this] { Services::ads().initialize(appID); });
    if (!initialised) return;
    // The service must be initialised before any request. Each request is guarded by itself, so a
    // placement that fails does not keep the others from loading.
    for (const Placement& p : kPlacements) engine::guard(p.requestGuard, [&] { (this->*p.requestOp)(); });
    engine::guard("Ads_Manager.RequestInterstitial", [this] { RequestInterstitial(); });
}

// Used for banners and the interstitial alike, so options added here would apply to both.
platform::AdRequest Ads_Manager::CreateAdRequest() { return platform::AdRequest{}; }

// --- banner placements: every operation below is one row of the table ---

void Ads_Manager::request(Banner b) {
    const Placement& p = placement(b);
    BannerHandle& handle = this->*p.handle;
    // A placement that already has a banner is left as it is, which keeps a repeated request from
    // creating a second one.
    if (handle) return;
    auto& ads = Services::ads();
    handle = ads.createBanner(this->*p.adUnit, p.size, this->*p.anchor);
    platform::BannerHandlers handlers;
    // Handlers are attached before loading starts, so a quick answer is not missed. The loaded
    // notification is what later lets show() through.
    handlers.loaded = relay(p.loaded);
    handlers.leftApplication = relay(p.leftApplication);
    ads.setBannerHandlers(handle, std::move(handlers));
    ads.loadBanner(handle, CreateAdRequest());
    // Loading must not put the banner on screen; it stays hidden until show() asks for it.
    ads.hideBanner(handle);
}

// Does nothing, silently, when a condition fails; the request is not remembered. Started offline,
// the first call made online only initialises and requests the banners; a later call shows this
// one, once its loaded notification has come.
void Ads_Manager::show(Banner b) {
    const Placement& p = placement(b);
    engine::guard("Ads_Manager.show", [&] {
        if (!IsInternetConnection()) return;
        if (!CheckInitialization()) return;
        // Means loaded at least once, not loaded right now.
        if (!(this->*p.onceLoaded)) return;
        Services::ads().showBanner(this->*p.handle);
    });
}

// Needs no connection, so a visible banner can still be removed after the network drops. The
// loaded test comes first, so hiding a banner that never loaded does not set off initialisation.
void Ads_Manager::hide(Banner b) {
    const Placement& p = placement(b);
    engine::guard("Ads_Manager.hide", [&] {
        if (!(this->*p.onceLoaded)) return;
        if (!CheckInitialization()) return;
        Services::ads().hideBanner(this->*p.handle);
    });
}

void Ads_Manager::destroyBanner(Banner b) {
    engine::guard("Ads_Manager.destroy", [&] { Services::ads().destroyBanner(this->*placement(b).handle); });
}

// Wrappers without arguments, because the table stores plain member pointers; InitializeAds()
// calls them through requestOp.
void Ads_Manager::RequestBanner() { request(Banner::TopMid); }
void Ads_Manager::RequestBannerLevels() { request(Banner::Levels); }
void Ads_Manager::RequestSmallBannerTopRight() { request(Banner::TopRight); }
void Ads_Manager::RequestSmallBannerTopRLeft() { request(Banner::TopLeft); }
void Ads_Manager::RequestLargeBanner() { request(Banner::Large); }
void Ads_Manager::RequestLargeBannerPanels() { request(Banner::Panels); }
void Ads_Manager::RequestLargeBannerLoading() { request(Banner::Loading); }
void Ads_Manager::RequestLargeBannerBL() { request(Banner::BottomLeft); }

void Ads_Manager::ShowSmallPlexaBanner() { show(Banner::TopMid); }
void Ads_Manager::HideSmallPlexaBanner() { hide(Banner::TopMid); }
void Ads_Manager::DestroySmallBanner() { destroyBanner(Banner::TopMid); }
void Ads_Manager::ShowSmallPlexaBannerLevels() { show(Banner::Levels); }
void Ads_Manager::HideSmallPlexaBannerLevels() { hide(Banner::Levels); }
void Ads_Manager::DestroySmallBannerLevels() { destroyBanner(Banner::Levels); }
// Large in this name does not match the size: the TopRight row is a standard banner.
void Ads_Manager::ShowLargeBannerTopRight() { show(Banner::TopRight); }
void Ads_Manager::HideLargeBannerTopRight() { hide(Banner::TopRight); }
void Ads_Manager::ShowSmallBannerTopLeft() { show(Banner::TopLeft); }
void Ads_Manager::HideSmallBannerTopLeft() { hide(Banner::TopLeft); }
// Also a standard banner, in the same corner as the TopRight placement but with its own handle and
// loaded flag.
void Ads_Manager::ShowLargePlexaBanner() { show(Banner::Large); }
void Ads_Manager::HideLargePlexaBanner() { hide(Banner::Large); }
void Ads_Manager::DestroyLargeBanner() { destroyBanner(Banner::Large); }
void Ads_Manager::ShowLargePlexaBannerPanels() { show(Banner::Panels); }
void Ads_Manager::HideLargePlexaBannerPanels() { hide(Banner::Panels); }
void Ads_Manager::DestroyLargeBannerPanels() { destroyBanner(Banner::Panels); }
void Ads_Manager::ShowLargePlexaBannerLoading() { show(Banner::Loading); }
void Ads_Manager::HideLargePlexaBannerLoading() { hide(Banner::Loading); }
void Ads_Manager::ShowLargePlexaBannerBL() { show(Banner::BottomLeft); }
void Ads_Manager::HideLargePlexaBannerBL() { hide(Banner::BottomLeft); }

// --- banner notifications: set a flag, or leave the detaching to update() ---

void Ads_Manager::loaded(Banner b) { this->*placement(b).onceLoaded = true; }

// May run on a service thread with ownerMutex held, so it only queues the handle; deliverPending()
// removes the handlers.
void Ads_Manager::leftApplication(Banner b) {
    std::lock_guard lock(pending_->mutex);
    pending_->bannersToDetach.push_back(this->*placement(b).handle);
}

// The functions the table hands to relay(), which takes handlers without arguments; each one
// supplies its placement.
void Ads_Manager::HandleAdLoaded() { loaded(Banner::TopMid); }
void Ads_Manager::HandleAdLeftApplication() { leftApplication(Banner::TopMid); }
void Ads_Manager::HandleAdLoadedLevels() { loaded(Banner::Levels); }
void Ads_Manager::HandleAdLeftApplicationLevels() { leftApplication(Banner::Levels); }
void Ads_Manager::HandleSmallBannerTopRight() { loaded(Banner::TopRight); }
void Ads_Manager::HandleSmallBannerTopRightApplicationPanels() { leftApplication(Banner::TopRight); }
void Ads_Manager::HandleSmallBannerTopLeft() { loaded(Banner::TopLeft); }
void Ads_Manager::HandleSmallBannerTopLeftApplicationPanels() { leftApplication(Banner::TopLeft); }
void Ads_Manager::HandleLargeBannerAdLoaded() { loaded(Banner::Large); }
void Ads_Manager::HandleLargeBannerAdLeftApplication() { leftApplication(Banner::Large); }
void Ads_Manager::HandleLargeBannerAdLoadedPanels() { loaded(Banner::Panels); }
void Ads_Manager::HandleLargeBannerAdLeftApplicationPanels() { leftApplication(Banner::Panels); }
void Ads_Manager::HandleLargeBannerAdLoadedLoading() { loaded(Banner::Loading); }
void Ads_Manager::HandleLargeBannerAdLeftApplicationLoading() { leftApplication(Banner::Loading); }
void Ads_Manager::HandleLargeBannerBLLoadedLoading() { loaded(Banner::BottomLeft); }
void Ads_Manager::HandleLargeBannerBLLeftApplicationLoading() { leftApplication(Banner::BottomLeft); }
void Ads_Manager::HandleAdFailedToLoad() {}
void Ads_Manager::HandleAdFailedToLoadLevels() {}

// --- interstitial ---

void Ads_Manager::RequestInterstitial() {
    auto& ads = Services::ads();
    // Every request makes a new interstitial and replaces the handle, so the show methods always
    // ask about the latest one.
    interstitial = ads.createInterstitial(interstitialID);
    platform::InterstitialHandlers handlers;
    handlers.loaded = relay(&Ads_Manager::HandleInterstitialLoaded);
    handlers.closed = relay(&Ads_Manager::HandleInterstitialClosed);
    handlers.leftApplication = relay(&Ads_Manager::HandleInterstitialLeftApplication);
    ads.setInterstitialHandlers(interstitial, std::move(handlers));
    ads.loadInterstitial(interstitial, CreateAdRequest());
}

// Nothing to record: the show methods ask the service itself whether the interstitial is loaded.
void Ads_Manager::HandleInterstitialLoaded() {}
void Ads_Manager::HandleInterstitialClosed() { pending_->interstitialClosed = true; }
void Ads_Manager::HandleInterstitialLeftApplication() { pending_->interstitialLeftApplication = true; }

void Ads_Manager::ShowInterstitial() {
    engine::guard("Ads_Manager.ShowInterstitial", [this] {
        if (!IsInternetConnection()) return;
        if (!CheckInitialization()) return;
        auto& ads = Services::ads();
        // If it has not loaded yet, the call passes without showing anything and is not retried.
        if (ads.interstitialLoaded(interstitial)) ads.showInterstitial(interstitial);
    });
}

// Full-screen break: the video is preferred, and the interstitial is tried only when no video is
// ready. At most one of them is shown per call.
void Ads_Manager::Show_Vantro_Plexa() {
    engine::guard("Ads_Manager.Show_Vantro_Plexa", [this] {
        if (!IsInternetConnection()) return;
        if (!CheckInitialization()) return;
        auto& video = Services::rewardedVideo();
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
        // Checked first, so a missing identifier is reported in the log and the service is never
        // started with an empty one.
        if (vantroAdID.empty()) {
            engine::Log::error(
                "The rewarded-video ad service cannot be initialised: its game identifier is missing or empty.");
            return;
        }
        auto& video = Services::rewardedVideo();
        if (!video.isSupported()) return;
        // Start-up and the named answer can both lead here, so a repeated call must not initialise
        // twice.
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
        // Asking can itself begin initialisation; that call answers false, as does one made
        // offline.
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
        // Holds the shared state, not the manager, so a result that arrives after the manager is
        // gone is stored and never acted on.
        options.resultCallback = [pending = pending_](ShowResult result) {
            std::lock_guard lock(pending->mutex);
            pending->results.push_back(result);
        };
        auto& video = Services::rewardedVideo();
        if (video.isReady(kRewardedPlacement)) {
            video.show(kRewardedPlacement, std::move(options));
            return;
        }
        // Only the menu is told that no video is ready; with no menu alive the call ends quietly.
        if (auto* menu = VideoRewardTaker::in(VideoRewardTaker::Seat::Menu)) menu->videoNotReady();
    });
}

void Ads_Manager::ShowVantroVideoAd() {}
void Ads_Manager::Show_Vantro() {}

// Runs on the main thread from deliverPending(), one call per queued result. The menu seat is
// asked first, and the gameplay seat only if the menu is absent or returns false.
void Ads_Manager::HandleShowResult(ShowResult result) {
    switch (result) {
    case ShowResult::Finished: {
        // The menu's coin offer first; a video not for the menu doubles the level's coins.
        auto* menu = VideoRewardTaker::in(VideoRewardTaker::Seat::Menu);
        if (menu && menu->videoFinished()) break;
        auto* level = VideoRewardTaker::in(VideoRewardTaker::Seat::Gameplay);
        // A finished video with nobody to pay is an error; the guard in deliverPending() contains
        // the throw, so later results are still handled.
        if (!level) throw engine::MissingReference("no gameplay controller to pay the video");
        level->videoFinished();
        break;
    }
    // A skipped video pays nothing and gives no warning.
    case ShowResult::Skipped:
        break;
    case ShowResult::Failed: {
        engine::Log::error("Video failed to show.");
        auto* menu = VideoRewardTaker::in(VideoRewardTaker::Seat::Menu);
        if (menu && menu->videoFailed()) break;
        // Unlike a finished video, a failure with no gameplay controller is not an error, since
        // nothing is owed.
        if (auto* level = VideoRewardTaker::in(VideoRewardTaker::Seat::Gameplay)) level->videoFailed();
        break;
    }
    }
}

} // namespace game
