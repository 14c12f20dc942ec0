#include "game/ads/CustomAdsManager.h"

#include "engine/core/Guard.h"
#include "platform/Device.h"
#include "platform/Services.h"

namespace game {

engine::Ref<CustomAdsManager> CustomAdsManager::instance;

CustomAdsManager::CustomAdsManager() {
    answerAs("CustomAdsManager");
    answer("BikeAd", [this] { BikeAd(); });
    answer("tankAd", [this] { tankAd(); });
    answer("cycleAd", [this] { cycleAd(); });
    answer("shootingAd", [this] { shootingAd(); });
    answer("stopSwitchingAds", [this] { stopSwitchingAds(); });
}

void CustomAdsManager::awake() { instance = this; }
void CustomAdsManager::start() { instance = this; }

void CustomAdsManager::switchAds(const engine::RefList<engine::SceneObject>& ads) {
    engine::guard("CustomAdsManager.switchAds", [&] {
        for (const auto& panel : ads) panel->setActive(false);
        stopSwitchingAds();
        // An empty list has nothing to show; a rotation over it would only
        // restart itself without end.
        if (ads.empty()) return;
        animating = startSequence(switchingAds(ads));
    });
}

void CustomAdsManager::stopSwitchingAds() {
    engine::guard("CustomAdsManager.stopSwitchingAds", [this] {
        if (animating) stopSequence(animating);
    });
}

// One pass after another over the same list: the next pass shows the first
// panel in the step where this one hid the last, so there is no gap.
engine::Sequence CustomAdsManager::switchingAds(engine::RefList<engine::SceneObject> ads) {
    for (;;) {
        for (int i = 0; i < ads.count(); ++i) {
            ads[i]->setActive(true);
            co_await engine::realSeconds(kPanelSeconds);
            ads[i]->setActive(false);
        }
    }
}

void CustomAdsManager::openStore(const std::string& url) {
    engine::guard("CustomAdsManager.openStore", [&] {
        auto& device = platform::Services::device();
        if (device.internetReachable()) device.openUrl(url);
    });
}

void CustomAdsManager::BikeAd() { openStore(bikeStoreUrl); }
void CustomAdsManager::tankAd() { openStore(tankStoreUrl); }
void CustomAdsManager::cycleAd() { openStore(cycleStoreUrl); }
void CustomAdsManager::shootingAd() { openStore(shootingStoreUrl); }

} // namespace game
