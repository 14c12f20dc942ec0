// Baypark: picks the backends, loads the first scene and runs the loop.
//
// Order matters: the services are made first and outlive the engine, since
// the ad manager's wake-up already asks the device and the ad services.

#include "app/DirectLevel.h"
#include "app/Options.h"
#include "content/boot/BootScene.h"
#include "content/boot/FrontEndSettings.h"
#include "content/gameplay/Autopilot.h"
#include "content/gameplay/GameplayScene.h"
#include "content/levels/AssetDirectory.h"
#include "content/menu/MenuScene.h"
#include "content/sample/SampleScene.h"
#include "engine/audio/AudioSource.h"
#include "engine/backend/DemoScene.h"
#include "engine/backend/WindowApp.h"
#include "engine/backend/audio/EnsureClips.h"
#include "engine/backend/audio/MixerAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "platform/Services.h"
#include "runner/ScenarioRunner.h"
#include "sdk/ads/LocalAdService.h"
#include "sdk/ads/LocalRewardedVideoService.h"
#include "sdk/analytics/JsonLinesAnalytics.h"
#include "sdk/device/DesktopDevice.h"
#include "sdk/settings/Settings.h"
#include "sdk/store/SqliteStore.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

namespace {

constexpr int kBootScene = 0;
constexpr int kSampleScene = 90;
constexpr int kDemoScene = 99;

// The game's data files: the source tree's assets/ unless $BAYPARK_ASSET_DIR
// names another folder (a copy to try changed files on).
const std::filesystem::path kAssets = [] {
    const char* dir = std::getenv("BAYPARK_ASSET_DIR");
    return std::filesystem::path(dir && *dir ? dir : BAYPARK_ASSET_DIR);
}();

bool hasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    const char* v = std::getenv("SDL_VIDEODRIVER");
    return (x && *x) || (w && *w) || (v && *v);
}

int firstScene(const app::Options& o) {
    if (o.level > 0) return 2;
    if (o.demo) return kDemoScene;
    if (o.sample) return kSampleScene;
    return o.scene >= 0 ? o.scene : kBootScene;
}

int runHeadless(const app::Options& o, engine::Engine& engine, platform::KeyValueStore& store) {
    // Without a script the sample scenario shows what the runner does.
    const bool sample = o.scenario.empty();
    const std::string script = sample ? (kAssets / "scenarios" / "sample.scn").string() : o.scenario;
    if (sample && o.scene < 0) {
        std::cout << "No display found: playing the sample scenario headless (see --help).\n";
        engine.scenes().loadNow(kSampleScene);
    } else {
        engine.scenes().loadNow(firstScene(o));
    }
    runner::ScenarioRunner runner(engine, &store, std::cout);
    runner.setDumpKeys({"GAMESTART", "sound", "sfx", "CONTROLS", "Coins", "CurrentPlayer", "Mode", "LEVELNUMBER",
                        "LevelPlayed", "Rated"});
    const bool ok = runner.runFile(script);
    if (runner.scriptError()) return 2;
    std::cout << (ok ? "scenario passed\n" : "scenario FAILED\n");
    return ok ? 0 : 1;
}

// The clips made at build time, or, for an installed game, a folder of the
// save directory that the game fills itself.
std::filesystem::path soundFolder(const std::filesystem::path& saveDir) {
    const std::filesystem::path built = BAYPARK_BUILD_SOUND_DIR;
    std::error_code ec;
    if (std::filesystem::exists(built / "music.wav", ec)) return built;
    engine::backend::ensureClips(saveDir / "sounds");
    return saveDir / "sounds";
}

int runWindowed(const app::Options& o, engine::Engine& engine, const std::filesystem::path& saveDir) {
    std::unique_ptr<engine::backend::MixerAudioDevice> audio;
    try {
        audio = std::make_unique<engine::backend::MixerAudioDevice>(soundFolder(saveDir));
        engine::AudioSource::setDevice(audio.get());
    } catch (const std::exception& e) {
        engine::Log::error(std::string("sound is off: ") + e.what());
    }
    engine.scenes().loadNow(firstScene(o));

    engine::backend::WindowOptions w;
    w.screenshotFrame = o.screenshotFrame;
    w.screenshotPath = o.screenshotPath;
    w.listUi = o.listUi;
    w.maxFrames = o.frames;
    const int code = engine::backend::runWindow(engine, w);
    engine::AudioSource::setDevice(nullptr);
    return code;
}

} // namespace

int main(int argc, char** argv) {
    std::string error;
    const auto options = app::parseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::cerr << "baypark: " << error << "\n" << app::usage();
        return 2;
    }
    if (options->help) {
        std::cout << app::usage();
        return 0;
    }
    const bool headless = options->headless || !hasDisplay();

    content::setAssetDirectory(kAssets.string());
    const sdk::Settings settings = sdk::loadSettings(kAssets / "settings.toml");
    content::setFrontEndSettings(settings);
    const std::filesystem::path saveDir =
        options->saveDir.empty() ? sdk::SqliteStore::defaultDirectory() : std::filesystem::path(options->saveDir);
    sdk::SqliteStore store(saveDir);
    sdk::JsonLinesAnalytics analytics(saveDir / "analytics.jsonl");
    sdk::DesktopDevice device(sdk::DesktopDevice::Options{options->offline, [] { engine::backend::requestQuit(); }});
    sdk::LocalAdService ads(device, settings.localAds);
    sdk::LocalRewardedVideoService videos(device, settings.localAds);
    platform::Services::setStore(&store);
    platform::Services::setAnalytics(&analytics);
    platform::Services::setDevice(&device);
    platform::Services::setAds(&ads);
    platform::Services::setRewardedVideo(&videos);

    int code = 0;
    {
        engine::Engine engine;
        auto& scenes = engine.scenes();
        scenes.registerScene(0, "boot", content::buildBootScene);
        scenes.registerScene(1, "menu", content::buildMenuScene);
        scenes.registerScene(2, "gameplay",
                             options->autopilot ? content::buildGameplaySceneWithAutopilot : content::buildGameplayScene);
        scenes.registerScene(kSampleScene, "sample", content::buildSampleScene);
        scenes.registerScene(kDemoScene, "demo", engine::backend::buildDemoScene);
        if (options->level > 0 && !app::prepareDirectLevel(engine, options->level, options->autopilot)) return 2;
        code = headless ? runHeadless(*options, engine, store) : runWindowed(*options, engine, saveDir);
    }
    platform::Services::reset();
    return code;
}
