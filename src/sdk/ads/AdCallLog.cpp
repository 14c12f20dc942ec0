/*
 * Records each banner show or hide, interstitial and rewarded video as a line in one shared list,
 * then hands the call to the wrapped service. Banner lines depend on createBanner() having run
 * through this object first, since it gives the handle's id the name that nameOf() looks up.
 */
#include "sdk/ads/AdCallLog.h"

namespace sdk {
namespace {

const char* sizeName(platform::AdSize s) { return s == platform::AdSize::Banner ? "banner" : "rectangle"; }

const char* positionName(platform::AdPosition p) {
    using P = platform::AdPosition;
    switch (p) {
    case P::Top: return "top";
    case P::Bottom: return "bottom";
    case P::TopLeft: return "top-left";
    case P::TopRight: return "top-right";
    case P::BottomLeft: return "bottom-left";
    case P::BottomRight: return "bottom-right";
    case P::Center: return "centre";
    }
    return "?";
}

} // namespace

platform::BannerHandle AdCallLog::createBanner(std::string_view adUnitId, platform::AdSize size, platform::AdPosition position) {
    const platform::BannerHandle h = ads_.createBanner(adUnitId, size, position);
    std::string name = std::string(sizeName(size)) + "@" + positionName(position);
    // Counts only go up, even after a banner is destroyed, so a name is never reused:
    // "banner@top", then "banner@top#2".
    const int n = ++counts_[name];
    if (n > 1) name += "#" + std::to_string(n);
    names_[h.id] = name;
    return h;
}

std::string AdCallLog::nameOf(platform::BannerHandle banner) const {
    auto it = names_.find(banner.id);
    // A handle not created through this object is logged as "banner?", and its call is still
    // passed on.
    return it == names_.end() ? "banner?" : it->second;
}

void AdCallLog::showBanner(platform::BannerHandle banner) {
    calls_.push_back("show " + nameOf(banner));
    ads_.showBanner(banner);
}

void AdCallLog::hideBanner(platform::BannerHandle banner) {
    calls_.push_back("hide " + nameOf(banner));
    ads_.hideBanner(banner);
}

void AdCallLog::showInterstitial(platform::InterstitialHandle interstitial) {
    calls_.push_back("interstitial");
    ads_.showInterstitial(interstitial);
}

void AdCallLog::show(std::string_view placement, platform::ShowOptions options) {
    calls_.push_back("video " + std::string(placement));
    videos_.show(placement, std::move(options));
}

} // namespace sdk
