// Baypark: picks the backends, loads the first scene and runs the loop.
//
// Order matters: the services are made first and outlive the engine, since
// the ad manager's wake-up already asks the device and the ad services.

#include "app/DataPaths.h"
#include "app/DirectLevel.h"
#include "app/FrameLog.h"
#include "app/HeadlessLevel.h"
#include "app/Options.h"
#include "app/ScenarioKeyboard.h"
#include "content/boot/BootScene.h"
#include "content/boot/FrontEndSettings.h"
#include "content/gameplay/Autopilot.h"
#include "content/gameplay/GameplayScene.h"
#include "content/levels/AssetDirectory.h"
#include "content/menu/MenuScene.h"
#include "content/scenario/ScenarioWorld.h"
#include "content/sample/SampleScene.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/backend/DemoScene.h"
#include "engine/backend/WindowApp.h"
#include "engine/backend/audio/EnsureClips.h"
#include "engine/backend/audio/MixerAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "platform/Services.h"
#include "runner/ScenarioRunner.h"
#include "runner/ScriptText.h"
#include "sdk/ads/AdCallLog.h"
#include "sdk/ads/LocalAdService.h"
#include "sdk/ads/LocalRewardedVideoService.h"
#include "sdk/analytics/JsonLinesAnalytics.h"
#include "sdk/device/DesktopDevice.h"
#include "sdk/device/ScenarioDevice.h"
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

int runHeadless(const app::Options& o, engine::Engine& engine, platform::KeyValueStore& store, runner::World& world,
                const std::filesystem::path& assets) {
    // A level without a script plays that level (to its end with --autopilot).
    if (o.level > 0 && o.scenario.empty())
        return app::playLevelHeadless(engine, app::HeadlessLevelRun{o.level, o.autopilot, o.frames}, std::cout);
    // Without a script the sample scenario shows what the runner does.
    const bool sample = o.scenario.empty();
    const std::string script = sample ? (assets / "scenarios" / "sample.scn").string() : o.scenario;
    if (sample && o.scene < 0) {
        std::cout << (o.headless ? "Headless" : "No display found") << ": playing the sample scenario (see --help).\n";
        engine.scenes().loadNow(kSampleScene);
    } else {
        engine.scenes().loadNow(firstScene(o));
    }
    app::ScenarioKeyboard keyboard(engine); // outlives the runner, which lets go of its keys
    runner::ScenarioRunner runner(engine, &store, std::cout);
    runner.setWorld(&world);
    runner.setKeyboard(&keyboard);
    runner.setDumpKeys({"GAMESTART", "sound", "sfx", "CONTROLS", "Coins", "CurrentPlayer", "Mode", "LEVELNUMBER",
                        "LevelPlayed", "Rated"});
    const bool ok = runner.runFile(script);
    if (runner.scriptError()) return 2;
    std::cout << (ok ? "scenario passed\n" : "scenario FAILED\n");
    return ok ? 0 : 1;
}

// The clips made at build time (installed with the game), or else a folder
// of the save directory that the game fills itself.
std::filesystem::path soundFolder(const app::DataPaths& data, const std::filesystem::path& saveDir) {
    if (!data.sounds.empty()) return data.sounds;
    engine::backend::ensureClips(saveDir / "sounds");
    return saveDir / "sounds";
}

int runWindowed(const app::Options& o, engine::Engine& engine, const app::DataPaths& data,
                const std::filesystem::path& saveDir) {
    std::unique_ptr<engine::backend::MixerAudioDevice> audio;
    try {
        audio = std::make_unique<engine::backend::MixerAudioDevice>(soundFolder(data, saveDir));
        engine::AudioSource::setDevice(audio.get());
    } catch (const std::exception& e) {
        engine::Log::error(std::string("sound is off: ") + e.what());
    }
    engine.scenes().loadNow(firstScene(o));

    engine::backend::WindowOptions w;
    w.screenshotFrame = o.screenshotFrame;
    w.screenshotPath = o.screenshotPath;
    w.screenshotKeyPrefix = o.screenshotKeyPrefix;
    w.listUi = o.listUi;
    w.width = o.windowWidth;
    w.height = o.windowHeight;
    w.maxFrames = o.frames;
    w.referenceRenderer = o.reference;
    w.redrawAll = o.redrawAll;
    app::FrameLog log(engine, std::cout);
    if (o.renderStats) {
        w.onFrameReport = [&log](const engine::backend::FrameReport& r) { log.report(r); };
    } else if (o.frameLog) {
        w.onFramePresented = [&log](int frame) { log.frame(frame); };
    }
    const int code = engine::backend::runWindow(engine, w);
    engine::AudioSource::setDevice(nullptr);
    return code;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = app::parseOptions(args, error);
    if (!options) {
        std::cerr << "baypark: " << error << "\n" << app::usage();
        return 2;
    }
    if (options->help) {
        std::cout << app::usage();
        return 0;
    }
    if (options->version) {
        std::cout << "baypark " << BAYPARK_VERSION << " (save format " << sdk::SqliteStore::schemaVersion << ")\n";
        return 0;
    }
    // A scenario's header says how the program starts for it; flags given on
    // the command line come after its own, so they win.
    runner::ScriptHeader header;
    if (!options->scenario.empty()) {
        const auto script = runner::ScriptText::read(options->scenario, error);
        if (!script) {
            std::cerr << error << "\n";
            return 2;
        }
        header = script->header;
        if (!header.flags.empty()) {
            std::vector<std::string> merged = header.flags;
            merged.insert(merged.end(), args.begin(), args.end());
            options = app::parseOptions(merged, error);
            if (!options) {
                std::cerr << "baypark: in the header of the scenario: " << error << "\n";
                return 2;
            }
        }
        if (!header.settingsFile.empty() && !std::filesystem::exists(header.settingsFile)) {
            std::cerr << options->scenario << ": the settings file " << header.settingsFile << " does not exist\n";
            return 2;
        }
    }
    const bool headless = options->headless || !hasDisplay();

    const auto data = app::findDataPaths(app::programPath(argv[0]), error);
    if (!data) {
        std::cerr << "baypark: " << error << "\n";
        return 2;
    }
    engine::Log::debug("game data (" + data->origin + "): " + data->assets.string());
    content::setAssetDirectory(data->assets.string());
    // A scenario's settings file stands in for the player's, so a run does
    // not depend on the machine it runs on.
    const sdk::Settings settings =
        header.settingsFile.empty()
            ? sdk::loadSettings(data->assets / "settings.toml")
            : sdk::loadSettings(data->assets / "settings.toml", std::filesystem::path(header.settingsFile));
    content::setFrontEndSettings(settings);
    const std::filesystem::path saveDir =
        options->saveDir.empty() ? sdk::SqliteStore::defaultDirectory() : std::filesystem::path(options->saveDir);
    sdk::SqliteStore store(saveDir);
    sdk::JsonLinesAnalytics analytics(saveDir / "analytics.jsonl");
    sdk::DesktopDevice machine(sdk::DesktopDevice::Options{options->offline, [] { engine::backend::requestQuit(); }});
    // Headless runs record what the game asks of the device, the ads and the
    // speakers, and never open a browser.
    sdk::ScenarioDevice scenarioDevice(machine);
    platform::Device& device = headless ? static_cast<platform::Device&>(scenarioDevice) : machine;
    sdk::LocalAdService ads(device, settings.localAds);
    sdk::LocalRewardedVideoService videos(device, settings.localAds);
    sdk::AdCallLog adLog(ads, videos);
    engine::RecordingAudioDevice speakers;
    if (headless) engine::AudioSource::setDevice(&speakers);
    content::ScenarioWorld world(&speakers, &scenarioDevice, &adLog);
    platform::Services::setStore(&store);
    platform::Services::setAnalytics(&analytics);
    platform::Services::setDevice(&device);
    platform::Services::setAds(headless ? static_cast<platform::AdService*>(&adLog) : &ads);
    platform::Services::setRewardedVideo(headless ? static_cast<platform::RewardedVideoService*>(&adLog) : &videos);

    int code = 0;
    {
        engine::Engine engine;
        auto& scenes = engine.scenes();
        scenes.registerScene(0, "boot", content::buildBootScene);
        scenes.registerScene(1, "menu", content::buildMenuScene);
        void (*gameplay)(engine::Scene&) = !options->autopilot        ? content::buildGameplayScene
                                           : options->directAutopilot ? content::buildGameplaySceneWithDirectAutopilot
                                                                      : content::buildGameplaySceneWithAutopilot;
        scenes.registerScene(2, "gameplay", gameplay);
        scenes.registerScene(kSampleScene, "sample", content::buildSampleScene);
        scenes.registerScene(kDemoScene, "demo", engine::backend::buildDemoScene);
        if (options->level > 0 && !app::prepareDirectLevel(engine, options->level, gameplay, options->car)) code = 2;
        else code = headless ? runHeadless(*options, engine, store, world, data->assets)
                             : runWindowed(*options, engine, *data, saveDir);
    }
    if (headless) engine::AudioSource::setDevice(nullptr);
    platform::Services::reset();
    return code;
}
