#pragma once
// Rotates one list of cross-promotion panels, one panel at a time, 3 s of
// real time each, for as long as its screen is open. A new list stops the
// previous rotation. The panels' buttons open the promoted titles' store
// pages, only when the device is online.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/RefList.h"
#include "engine/core/SceneObject.h"
#include "engine/time/Sequence.h"

#include <string>

namespace game {

class CustomAdsManager : public engine::Behaviour {
public:
    static engine::Ref<CustomAdsManager> instance;
    engine::SequenceHandle animating;

    // Store addresses of the four promoted titles, filled by the scene
    // builder from the settings file (https only).
    std::string bikeStoreUrl;
    std::string tankStoreUrl;
    std::string cycleStoreUrl;
    std::string shootingStoreUrl;

    CustomAdsManager();
    // Registers at wake-up too, so a controller's start-up finds it whatever
    // the start order.
    void awake() override;
    void start() override;

    void switchAds(const engine::RefList<engine::SceneObject>& ads);
    void stopSwitchingAds();

    // Click actions of the promotion panels' buttons.
    void BikeAd();
    void tankAd();
    void cycleAd();
    void shootingAd();

    static constexpr double kPanelSeconds = 3.0;

private:
    engine::Sequence switchingAds(engine::RefList<engine::SceneObject> ads);
    void openStore(const std::string& url);
};

} // namespace game
