#pragma once
// The real boot and menu scenes (and, when a test registers it, the
// gameplay scene) with the built-in house-ad services, a fake device and a
// memory store.

#include "support/EngineFixture.h"

#include "content/boot/BootScene.h"
#include "content/boot/FrontEndSettings.h"
#include "content/menu/MenuScene.h"
#include "drive/DriverInput.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "game/menu/MainManager.h"
#include "game/boot/Sound.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/RunStatics.h"
#include "platform/Services.h"
#include "platform/VehicleController.h"
#include "sdk/ads/LocalAdService.h"
#include "sdk/ads/LocalRewardedVideoService.h"
#include "sdk/analytics/JsonLinesAnalytics.h"
#include "sdk/device/FakeDevice.h"
#include "sdk/store/MemoryStore.h"
#include "game/ads/Ads_Manager.h"
#include "game/car/CarControls.h"
#include "game/props/Complete.h"
#include "game/props/Crash.h"

#include <memory>

namespace testsupport {

class HouseAdsRunFixture : public EngineFixture {
protected:
    // Starts the services with `settings` as the test left them in its own
    // SetUp before calling this. Notifications come from the services' own
    // thread unless `ownThread` is false.
    void startServices(bool ownThread = true) {
        content::setFrontEndSettings(settings);
        ads = std::make_unique<sdk::LocalAdService>(device, settings.localAds, ownThread);
        videos = std::make_unique<sdk::LocalRewardedVideoService>(device, settings.localAds);
        platform::Services::setStore(&store);
        platform::Services::setDevice(&device);
        platform::Services::setAnalytics(&analytics);
        platform::Services::setAds(ads.get());
        platform::Services::setRewardedVideo(videos.get());
        engine::AudioSource::setDevice(&audio);
        engine->scenes().registerScene(1, "menu", content::buildMenuScene);
    }
    void SetUp() override {
        EngineFixture::SetUp();
        resetStatics();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        ads.reset();
        videos.reset();
        engine::AudioSource::setDevice(nullptr);
        platform::Services::reset();
        resetStatics();
    }
    static void resetStatics() {
        game::resetRunStatics();
        game::Ads_Manager::Instance.reset();
        drive::DriverInput::reset();
    }

    sdk::Settings settings = content::frontEndSettings();
    sdk::FakeDevice device;
    sdk::MemoryStore store;
    sdk::RecordingAnalytics analytics;
    engine::RecordingAudioDevice audio;
    std::unique_ptr<sdk::LocalAdService> ads;
    std::unique_ptr<sdk::LocalRewardedVideoService> videos;
};

} // namespace testsupport
