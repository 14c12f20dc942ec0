/*
 * The menu load begins at once with its activation held, and two timed calls, made by the names
 * registered in the constructor, later enable the ads and release the scene.
 */
#include "game/boot/SplashScreen.h"

#include "engine/core/MissingReference.h"
#include "engine/scene/Scenes.h"
#include "engine/time/Time.h"
#include "game/ads/Ads_Manager.h"

namespace game {

namespace {
constexpr int kMenuScene = 1;
constexpr double kAdsDelay = 0.5;
constexpr double kMenuDelay = 2.5;
} // namespace

SplashScreen::SplashScreen() {
    answerAs("SplashScreen");
    answer("enableAds", [this] { enableAds(); });
    answer("loadScene", [this] { loadScene(); });
}

void SplashScreen::start() {
    engine::Time::setTimeScale(1);
    sync = engine::Scenes::loadAsync(kMenuScene);
    sync->allowSceneActivation = false;
    invoke("enableAds", kAdsDelay);
    invoke("loadScene", kMenuDelay);
}

void SplashScreen::enableAds() {
    // An ads object without a manager is passed over silently; loadScene() runs on its own timer
    // and does not depend on this step.
    if (auto* manager = ads->get<Ads_Manager>()) manager->setEnabled(true);
}

void SplashScreen::loadScene() {
    if (!sync) throw engine::MissingReference("no menu load to release");
    sync->allowSceneActivation = true;
}

} // namespace game
