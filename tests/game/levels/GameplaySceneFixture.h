#pragma once
// The real gameplay scene on a test engine: scene 2 built by the content
// builder, a memory store holding the menu's choice, recorded analytics and
// the music keeper the boot scene would have left.

#include "content/gameplay/Autopilot.h"
#include "content/gameplay/GameplayScene.h"
#include "drive/DriverInput.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Notices.h"
#include "engine/input/Input.h"
#include "engine/core/Scene.h"
#include "engine/time/Time.h"
#include "game/menu/MainManager.h"
#include "game/boot/Sound.h"
#include "game/gameplay/GameManager.h"
#include "game/record/LevelNumbering.h"
#include "game/gameplay/RunStatics.h"
#include "platform/Services.h"
#include "platform/VehicleController.h"
#include "sdk/analytics/JsonLinesAnalytics.h"
#include "sdk/store/MemoryStore.h"
#include "support/EngineFixture.h"
#include "game/car/CarControls.h"
#include "game/props/Complete.h"
#include "game/props/Crash.h"

#include <algorithm>
#include <string>

namespace testsupport {

class GameplaySceneFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        game::resetRunStatics();
        drive::DriverInput::reset();
        engine::Input::reset(); // the tilt autopilot leans the device
        engine::Notices::clear();
        // What the menu's start-up leaves in its statics.
        game::MainManager::classicTotalLevel = 20;
        game::MainManager::modernTotalLevel = 20;
        game::MainManager::ConeHurdels_TotalLevel = 35;
        game::MainManager::challange_TotalLevel = 25;
        game::MainManager::totalLevels = 99;
        platform::Services::setStore(&store);
        platform::Services::setAnalytics(&analytics);
        store.writeInt("GAMESTART", 1);
        store.writeInt("sound", 1);
        store.writeInt("sfx", 1);
        store.writeInt("CONTROLS", 0);
        store.writeInt("Coins", 100);
        store.writeInt("Mode", 1);
        store.writeInt("CurrentPlayer", 0);
    }
    void TearDown() override {
        EngineFixture::TearDown();
        platform::Services::reset();
    }

    // Loads scene 2 for level n, optionally with the autopilot, in its own
    // mode's scenery as the menu leaves it.
    void play(int level, bool autopilot = false) {
        store.writeInt("LEVELNUMBER", level);
        const game::BandCounts bands{game::MainManager::classicTotalLevel, game::MainManager::modernTotalLevel,
                                     game::MainManager::ConeHurdels_TotalLevel, game::MainManager::challange_TotalLevel};
        if (const int mode = game::modeOfLevel(bands, level); mode > 0) store.writeInt("Mode", mode);
        engine->scenes().registerScene(2, "gameplay", [autopilot](engine::Scene& s) {
            // The music keeper normally comes from the boot scene.
            auto& keeper = s.create("MusicKeeper");
            auto& music = keeper.add<engine::AudioSource>();
            music.clip = "music";
            music.music = true;
            keeper.add<game::Sound>().audio = keeper;
            if (autopilot) content::buildGameplaySceneWithAutopilot(s);
            else content::buildGameplayScene(s);
        });
        engine->scenes().loadNow(2);
    }

    bool logged(const std::string& event) const {
        return std::find(analytics.events.begin(), analytics.events.end(), event) != analytics.events.end();
    }
    game::GameManager& gm() { return *game::GameManager::instance; }
    content::Autopilot* autopilot() {
        engine::SceneObject* o = scene().find("Autopilot");
        return o ? o->get<content::Autopilot>() : nullptr;
    }

    sdk::MemoryStore store;
    sdk::RecordingAnalytics analytics;
};

} // namespace testsupport
