/*
 * Pairs each title's name and pitch from the settings with a fixed symbol, colour and member
 * function; calling `open` needs a CustomAdsManager object.
 */
#include "content/ui/PromotedTitles.h"

#include "sdk/settings/Settings.h"
#include "game/ads/CustomAdsManager.h"

namespace content::ui {

std::array<PromotedTitle, 4> promotedTitles(const sdk::Settings& settings) {
    const auto& p = settings.promotion;
    // The texts are copied, so the array does not depend on `settings` afterwards.
    return {{
        {p.bikeName, p.bikeLine, "wheel", {0.85f, 0.25f, 0.30f, 1}, &game::CustomAdsManager::BikeAd},
        {p.tankName, p.tankLine, "gear", {0.35f, 0.55f, 0.30f, 1}, &game::CustomAdsManager::tankAd},
        {p.cycleName, p.cycleLine, "pedal", {0.20f, 0.55f, 0.85f, 1}, &game::CustomAdsManager::cycleAd},
        {p.shootingName, p.shootingLine, "check", {0.60f, 0.35f, 0.85f, 1}, &game::CustomAdsManager::shootingAd},
    }};
}

} // namespace content::ui
