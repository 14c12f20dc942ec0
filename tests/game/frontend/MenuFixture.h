#pragma once
// The real menu scene on a running engine with a manual 60 Hz clock, a
// player record in memory, a fake device and a recording audio device.
// Scene 2 is a stand-in, so a chosen level has somewhere to load.

#include "content/boot/FrontEndSettings.h"
#include "content/menu/MenuScene.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Ui.h"
#include "game/menu/MainManager.h"
#include "game/boot/Sound.h"
#include "platform/Services.h"
#include "platform/VehicleController.h"
#include "game/ads/Ads_Manager.h"
#include "sdk/device/FakeDevice.h"
#include "sdk/store/MemoryStore.h"
#include "game/record/DailyReward.h"
#include "support/EngineFixture.h"

#include <string>

namespace frontendtest {

inline sdk::Settings testSettings() {
    sdk::Settings s;
    s.links.storePage = "https://store.example/baypark";
    s.links.developerPage = "https://store.example/developer";
    s.links.privacyPolicy = "https://baypark.example/privacy";
    s.promotion.bike = "https://store.example/bike";
    s.promotion.tank = "https://store.example/tank";
    s.promotion.cycle = "https://store.example/cycle";
    s.promotion.shooting = "https://store.example/shooting";
    return s;
}

class PlatformFixture : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        game::MainManager::resetStatics();
        platform::VehicleController::resetGlobals();
        platform::Services::setStore(&store);
        // A record whose daily reward was taken today: the menu opens without its card.
        game::DayClock::set(kToday);
        store.writeInt("DailyLastDay", kToday);
        store.clearHistory();
        platform::Services::setDevice(&device);
        engine::AudioSource::setDevice(&audio);
        engine::AudioListener::setPaused(false);
        content::setFrontEndSettings(testSettings());
    }
    void TearDown() override {
        EngineFixture::TearDown();
        engine::AudioSource::setDevice(nullptr);
        engine::AudioListener::setPaused(false);
        platform::Services::reset();
        game::DayClock::set(std::nullopt);
        game::MainManager::resetStatics();
        platform::VehicleController::resetGlobals();
    }

    static bool musicPlaying() { return game::Sound::instance->music().isPlaying(); }

    static constexpr int kToday = 20822; // 2027-01-04
    sdk::MemoryStore store;
    sdk::FakeDevice device;
    engine::RecordingAudioDevice audio;
};

class MenuFixture : public PlatformFixture {
protected:
    // Loads the menu, runs its start-up and the second step 0.2 s later.
    // An ad manager (offline, so it shows nothing) survives from a scene
    // before, as it would from the boot.
    void openMenu() {
        engine->scenes().registerScene(2, "gameplay stand-in", [](engine::Scene& s) { s.create("GameplayStandIn"); });
        load([](engine::Scene& s) { s.create("Ads").add<game::Ads_Manager>(); }, 0);
        load(content::buildMenuScene, 1);
        clock->frames(1);
        clock->runGame(0.25);
    }

    game::MainManager& menu() { return *game::MainManager::instance; }
    void command(const std::string& c) { menu().btnClicks(c); }

    static bool shown(const engine::Ref<engine::SceneObject>& o) { return o->activeInHierarchy(); }
    engine::SceneObject& object(const std::string& path) {
        engine::SceneObject* o = scene().find(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    int clicks() const { return audio.playCount("click"); }
};

} // namespace frontendtest
