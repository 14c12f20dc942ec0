#include "game/gameplay/GameManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Guard.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "game/menu/MainManager.h"
#include "game/boot/Sound.h"
#include "game/common/Need.h"
#include "game/record/PlayerRecord.h"
#include "platform/VehicleController.h"
#include "game/ads/Ads_Manager.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/car/CarControls.h"
#include "game/props/Complete.h"

#include <string>

namespace game {

engine::Ref<GameManager> GameManager::instance;

GameManager::GameManager() {
    answerAs("GameManager");
    // Operations that deferred calls and the scene's buttons name.
    answer("resetParkingPoint", [this] { resetParkingPoint(); });
    answer("completeAnimation", [this] { completeAnimation(); });
    answer("checkLocks", [this] { checkLocks(); });
    answer("doubleYourCoins", [this] { doubleYourCoins(); });
    answer("doubleCoinsReward", [this] { doubleCoinsReward(); });
    answer("disableVideoWarning", [this] { disableVideoWarning(); });
    answer("carParked", [this] { carParked(); });
    answer("setSettings", [this] { setSettings(); });
    answer("changeCamera", [this] { changeCamera(); });
    answer("skipCameraAnimation", [this] { skipCameraAnimation(); });
    answer("playBtnSound", [this] { playBtnSound(); });
    answer("disableSettingNotification", [this] { disableSettingNotification(); });
    answer("callCustomAds", [this] { callCustomAds(); });
    answer("disableCustomAds", [this] { disableCustomAds(); });
    answer("callCustomAdsSettings", [this] { callCustomAdsSettings(); });
    answer("disableCustomAdsSettings", [this] { disableCustomAdsSettings(); });
    answer("setSpeedDemoUI", [this] { setSpeedDemoUI(); });
    answer("setBrakeDemoUI", [this] { setBrakeDemoUI(); });
    answer("setReverseDemoUI", [this] { setReverseDemoUI(); });
    answer("setSpeedHand", [this] { setSpeedHand(); });
    answer("checkReverseHand", [this] { checkReverseHand(); });
    answer("enableDirectionDemo", [this] { enableDirectionDemo(); });
    answer("enableDirectionDemoRight", [this] { enableDirectionDemoRight(); });
    answer("enableBrakeDemo", [this] { enableBrakeDemo(); });
    answer("disableReverseDemo", [this] { disableReverseDemo(); });
    answer("disableParkingDemo", [this] { disableParkingDemo(); });
    answer("stopAnim", [this] { stopAnim(); });
    answer("enableSpeedDemo", [this] { enableSpeedDemo(); });
    answer("disableBrakeDemo", [this] { disableBrakeDemo(); });
    answer("disableDirectionDemoRight", [this] { disableDirectionDemoRight(); });
    answer("disableDirectionDemo", [this] { disableDirectionDemo(); });
}

void GameManager::resetStatics() {
    instance.reset();
    current.reset();
    reverse_level = false;
    isRacePressed = false;
}

void GameManager::awake() {
    instance = this;
    current = this;
    takeSeat(Seat::Gameplay, *this);
    // The vehicle controller applies the menu's scheme flags on every frame;
    // a level opened straight from the command line still drives with the
    // stored scheme.
    MainManager::takeStoredScheme();
    platform::VehicleController::setSchemeFlags(&MainManager::touchbtns, &MainManager::steering,
                                                &MainManager::tilt);
    const std::int32_t m = readInt(keys::Mode);
    for (auto& scenery : modes) scenery->setActive(false);
    modes[m - 1]->setActive(true);
}

// Every step may fail; the engine's guard around start() then drops the
// rest, so a bad car or level number builds nothing after it.
void GameManager::start() {
    // 1. the chosen car
    const std::int32_t c = readInt(keys::CurrentPlayer);
    Player = playerCars[c];
    Player->setActive(true);
    // 2. statics left by the previous level
    isRacePressed = false;
    reverse_level = false;
    // 3.
    carOriginalSpeed = component<platform::VehicleController>(*Player, "vehicle controller").topSpeed();
    // 4. no gear sound until the gear selector enables it again
    CarControls::instance->geraSound->setEnabled(false);
    // 5.
    currentLevel = readInt(keys::LEVELNUMBER);
    levelStartTime_ = engine::Time::running() ? engine::Time::time() : 0; // the time star counts from here
    const std::int32_t n = currentLevel;
    // 6. the level, built around the car where the scene holds it
    const engine::Prefab& level = Levels.at(static_cast<std::size_t>(n - 1));
    const Placement& at = levelsPosition.at(static_cast<std::size_t>(n - 1));
    object().scene().instantiate(level, at.position, at.rotation, "Level" + std::to_string(n));
    // 7.
    barrier->setActive(n == 2);
    // 8. the reverse hand
    if (n == 9 && !MainManager::freeDrive) hands[3]->setActive(true);
    // 9.
    applyFollowView(2.8f, 4.5f);
    component<platform::VehicleController::FollowCamera>(*completeCam, "follow camera").setPitch(36.0f);
    // 10. flight levels open with the intro camera, which brings both back
    if (n >= 21 && n <= 40) {
        completeCam->setActive(false);
        _controls->setActive(false);
    } else {
        completeCam->setActive(true);
    }
    // 11.
    levelNo->text = std::to_string(n);
    if (MainManager::freeDrive) startFreeDrive();
    // 12. the level's demo
    switch (MainManager::freeDrive ? 0 : n) {
    case 1: setSpeedDemoUI(); break;
    case 2: setBrakeDemoUI(); break;
    case 3:
    case 9: setReverseDemoUI(); break;
    case 4:
    case 5: setSpeedHand(); break;
    default: break;
    }
    // 13.
    cameraIndex = 0;
    // 14.
    resetParkingPoint();
    // 15.
    setSettings();
    // 16. the menu plays it at 0.5
    Sound::instance->music().setVolume(0.3f);
    // 17.
    AnalyticsManager::analytics->levelStartAnalytics();
    // 18. placements left from the loading screen and the menu
    Ads_Manager& ads = *Ads_Manager::Instance;
    ads.HideLargePlexaBannerLoading();
    ads.HideSmallBannerTopLeft();
    ads.HideLargeBannerTopRight();
    ads.HideSmallPlexaBannerLevels();
    ads.HideLargePlexaBannerBL();
}

// Free drive: the lot without its bay, the hits panel gives way to the
// way back to the menu.
void GameManager::startFreeDrive() {
    levelNo->text = "FREE";
    if (Complete* goal = Complete::inPlay.tryGet()) goal->object().setActive(false);
    if (hitsPanel) hitsPanel->setActive(false);
    if (freeDriveBack) freeDriveBack->setActive(true);
}

// The bay material is shared and keeps the parked green across loads.
void GameManager::resetParkingPoint() {
    engine::guard("GameManager.resetParkingPoint", [&] {
        need(parkingMat, "parkingMat").color = need(parkingDefaultColor, "parkingDefaultColor").color;
    });
}

void GameManager::onFocusChanged(bool hasFocus) {
    if (!hasFocus) {
        engine::AudioListener::setPaused(true);
        engine::Time::setTimeScale(0);
        return;
    }
    engine::AudioListener::setPaused(false);
    // A paused level stays frozen until "resume".
    if (!isPaused) engine::Time::setTimeScale(1);
}

// --- shared helpers ---

void GameManager::applyFollowView(float height, float distance) {
    auto& camera = component<platform::VehicleController::FollowCamera>(*completeCam, "follow camera");
    camera.setHeight(height);
    camera.setDistance(distance);
}

void GameManager::setKinematic(bool kinematic) {
    component<engine::Rigidbody>(*Player, "rigid body").setKinematic(kinematic);
}

bool GameManager::sfxOn() const { return readInt(keys::sfx) == 1; }

} // namespace game
