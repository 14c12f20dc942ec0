#pragma once
// The banner and interstitial ad service. Banners and interstitials are the
// service's objects, reached through handles; the game never sees more.
//
// Notifications (loaded, failed to load, closed, left the application) may
// arrive on a thread of the service's own, so a handler must do no more than
// set a flag that the main thread reads later. Handlers may attach or detach
// handlers (also their own) while they run.

#include <cstdint>
#include <functional>
#include <string_view>

namespace platform {

// The two predefined banner sizes used by the game.
enum class AdSize {
    Banner,          // standard banner, 320 x 50
    MediumRectangle, // 300 x 250
};

// Screen anchors of a banner. Top (centre) is the first value.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// A load request with no targeting, keywords or test devices.
struct AdRequest {};

struct BannerHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(BannerHandle, BannerHandle) = default;
};

struct InterstitialHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(InterstitialHandle, InterstitialHandle) = default;
};

// A notification handler; an empty one is not attached.
using AdHandler = std::function<void()>;

struct BannerHandlers {
    AdHandler loaded;
    AdHandler failedToLoad;
    AdHandler leftApplication;
};

struct InterstitialHandlers {
    AdHandler loaded;
    AdHandler failedToLoad;
    AdHandler closed;
    AdHandler leftApplication;
};

class AdService {
public:
    virtual ~AdService() = default;

    virtual void initialize(std::string_view appId) = 0;

    // A new banner, hidden until shown. Loading starts with loadBanner; the
    // banner keeps loading (and refreshing) while hidden.
    virtual BannerHandle createBanner(std::string_view adUnitId, AdSize size, AdPosition position) = 0;
    // Replaces the banner's handlers; empty handlers detach.
    virtual void setBannerHandlers(BannerHandle banner, BannerHandlers handlers) = 0;
    virtual void loadBanner(BannerHandle banner, const AdRequest& request) = 0;
    virtual void showBanner(BannerHandle banner) = 0;
    virtual void hideBanner(BannerHandle banner) = 0;
    // The handle is dead afterwards: show, hide and load do nothing on it.
    virtual void destroyBanner(BannerHandle banner) = 0;

    virtual InterstitialHandle createInterstitial(std::string_view adUnitId) = 0;
    virtual void setInterstitialHandlers(InterstitialHandle interstitial, InterstitialHandlers handlers) = 0;
    virtual void loadInterstitial(InterstitialHandle interstitial, const AdRequest& request) = 0;
    virtual bool interstitialLoaded(InterstitialHandle interstitial) const = 0;
    // Shows a loaded interstitial full screen; closed comes when the player
    // dismisses it.
    virtual void showInterstitial(InterstitialHandle interstitial) = 0;
};

} // namespace platform
