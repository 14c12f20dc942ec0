// Baypark: picks the backends, loads the first scene and runs the loop.
//
// Order matters: the services are made first and outlive the engine, since
// the ad manager's wake-up already asks the device and the ad services.
// Everything lives in one Game on the heap: in a browser main() returns
// while the game goes on, one frame per animation frame.

#include "app/PlayReadout.h"
#include "app/DataPaths.h"
#include "app/DirectLevel.h"
#include "app/FrameLog.h"
#include "app/HeadlessLevel.h"
#include "app/Options.h"
#include "game/record/DailyReward.h"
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
#include "engine/loop/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "game/record/PlayerRecord.h"
#include "platform/Services.h"
#include "runner/LoggedLines.h"
#include "runner/ScenarioRunner.h"
#include "runner/ScriptText.h"
#include "sdk/ads/AdCallLog.h"
#include "sdk/ads/HouseAdCaps.h"
#include "sdk/ads/LevelWatch.h"
#include "sdk/ads/LocalAdService.h"
#include "sdk/ads/LocalRewardedVideoService.h"
#include "sdk/analytics/JsonLinesAnalytics.h"
#include "sdk/device/ScenarioDevice.h"
#include "sdk/settings/Settings.h"
#include "sdk/store/SqliteStore.h"

// The platform's own device services and loop owner.
#ifdef __EMSCRIPTEN__
#include "engine/backend/web/BrowserLoop.h"
#include "engine/backend/web/SoundReadout.h"
#include "sdk/web/WebDevice.h"
#include "sdk/web/WebSave.h"
#else
#include "sdk/device/DesktopDevice.h"
#include "sdk/device/PicturesFolder.h"
#endif

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

namespace {

constexpr int kBootScene = 0;
constexpr int kMenuScene = 1;
constexpr int kGameplayScene = 2;
constexpr int kSampleScene = 90;
constexpr int kDemoScene = 99;

#ifdef __EMSCRIPTEN__
// A page always has its canvas, and its data packed in at /baypark; a tab
// cannot be closed by the game, so quitting leaves to the menu; there are no
// threads; every write to the save is followed by a copy out to IndexedDB.
using PlatformDevice = sdk::WebDevice;
constexpr bool kAlwaysHasDisplay = true;
constexpr bool kQuitLeavesToMenu = true;
constexpr bool kAdsOnOwnThread = false;
void watchSave(sdk::SqliteStore& store) { store.setOnWritten(sdk::web::flushSaveSoon); }
std::optional<app::DataPaths> platformDataPaths(const char*, std::string&) {
    return app::DataPaths{"/baypark/assets", "/baypark/sounds", "packed into the page"};
}
#else
using PlatformDevice = sdk::DesktopDevice;
constexpr bool kAlwaysHasDisplay = false;
constexpr bool kQuitLeavesToMenu = false;
constexpr bool kAdsOnOwnThread = true;
void watchSave(sdk::SqliteStore&) {}
std::optional<app::DataPaths> platformDataPaths(const char* argv0, std::string& error) {
    return app::findDataPaths(app::programPath(argv0), error);
}
#endif

bool hasDisplay() {
    if (kAlwaysHasDisplay) return true;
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
                const std::filesystem::path& assets, const runner::LoggedLines& logged) {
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
    runner.setLog(&logged);
    runner.setDumpKeys({"GAMESTART", "sound", "sfx", "CONTROLS", "Coins", "CurrentPlayer", "Mode", "LEVELNUMBER",
                        "LevelPlayed", "Rated", "CameraView"});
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

// A scenario's settings file stands in for the player's, so a run does not
// depend on the machine it runs on. The front end sees the settings before
// any service is made.
sdk::Settings loadFrontEndSettings(const runner::ScriptHeader& header, const std::filesystem::path& assets) {
    sdk::Settings settings =
        header.settingsFile.empty()
            ? sdk::loadSettings(assets / "settings.toml")
            : sdk::loadSettings(assets / "settings.toml", std::filesystem::path(header.settingsFile));
    content::setFrontEndSettings(settings);
    return settings;
}

// What the game holds while it runs, made in this order. Headless runs
// record what the game asks of the device, the ads and the speakers, and
// never open a browser.
struct Game {
    Game(const app::Options& o, const runner::ScriptHeader& header, const app::DataPaths& dataPaths, bool headlessRun)
        : options(o), data(dataPaths), headless(headlessRun), settings(loadFrontEndSettings(header, data.assets)),
          saveDir(o.saveDir.empty() ? sdk::SqliteStore::defaultDirectory() : std::filesystem::path(o.saveDir)),
          store(saveDir), analytics(saveDir / "analytics.jsonl"),
          // The caps see the level events on their way to analytics, and
          // ask the engine whether a level is loaded.
          adCaps(settings.adCaps,
                 [this] { return !engine || engine->scenes().activeIndex() != kGameplayScene; }),
          levelWatch(analytics, adCaps), machine(PlatformDevice::Options{o.offline, [this] { quit(); }}),
          scenarioDevice(machine), device(headless ? static_cast<platform::Device&>(scenarioDevice) : machine),
          ads(device, settings.localAds, kAdsOnOwnThread, &adCaps), videos(device, settings.localAds, &adCaps),
          adLog(ads, videos),
          world(&speakers, &scenarioDevice, &adLog), engine(std::make_unique<engine::Engine>()) {
        watchSave(store);
        if (headless) engine::AudioSource::setDevice(&speakers);
        platform::Services::setStore(&store);
        platform::Services::setAnalytics(&levelWatch);
        platform::Services::setDevice(&device);
        platform::Services::setAds(headless ? static_cast<platform::AdService*>(&adLog) : &ads);
        platform::Services::setRewardedVideo(headless ? static_cast<platform::RewardedVideoService*>(&adLog) : &videos);
    }
    // The engine goes first (its objects may still ask the services), then
    // the sound, then the services.
    ~Game() {
        frameLog.reset();
        engine.reset();
        engine::AudioSource::setDevice(nullptr);
#ifdef __EMSCRIPTEN__
        engine::backend::stopSoundReadout();
        app::stopPlayReadout();
#endif
        audio.reset();
        platform::Services::reset();
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    void quit() {
        if (kQuitLeavesToMenu) engine->scenes().load(kMenuScene);
        else engine::backend::requestQuit();
    }

    app::Options options;
    app::DataPaths data;
    bool headless;
    sdk::Settings settings;
    std::filesystem::path saveDir;
    sdk::SqliteStore store;
    sdk::JsonLinesAnalytics analytics;
    sdk::HouseAdCaps adCaps;
    sdk::LevelWatch levelWatch;
    PlatformDevice machine;
    sdk::ScenarioDevice scenarioDevice;
    platform::Device& device;
    sdk::LocalAdService ads;
    sdk::LocalRewardedVideoService videos;
    sdk::AdCallLog adLog;
    engine::RecordingAudioDevice speakers;
    content::ScenarioWorld world;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::backend::MixerAudioDevice> audio;
    std::unique_ptr<app::FrameLog> frameLog;
};

#ifdef __EMSCRIPTEN__
// The browser owns the loop: main() returns at once and the game, handed to
// the loop, goes when the loop stops.
int runLoop(std::unique_ptr<Game> game, const engine::backend::WindowOptions& w) {
    engine::Engine& engine = *game->engine;
    auto held = std::shared_ptr<Game>(std::move(game));
    return engine::backend::startWindowInBrowser(engine, w, {}, [held](int) mutable { held.reset(); }) ? 0 : 1;
}
#else
int runLoop(std::unique_ptr<Game> game, const engine::backend::WindowOptions& w) {
    return engine::backend::runWindow(*game->engine, w);
}
#endif

int runWindowed(std::unique_ptr<Game> game) {
    const app::Options& o = game->options;
    try {
        game->audio = std::make_unique<engine::backend::MixerAudioDevice>(soundFolder(game->data, game->saveDir));
        engine::AudioSource::setDevice(game->audio.get());
#ifdef __EMSCRIPTEN__
        engine::backend::startSoundReadout(*game->audio);
#endif
    } catch (const std::exception& e) {
        engine::Log::error(std::string("sound is off: ") + e.what());
    }
#ifdef __EMSCRIPTEN__
    app::startPlayReadout();
#endif
    game->engine->scenes().loadNow(firstScene(o));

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
#ifndef __EMSCRIPTEN__
    w.programCache = o.programCache ? *o.programCache : app::defaultProgramCache().string();
    // The desktop's conventions: the launcher's id as the window's class,
    // F12 into the pictures folder, and fullscreen kept in the record
    // (--window asks for a window this once).
    w.windowClass = BAYPARK_APP_ID;
    if (const auto pictures = sdk::picturesFolder(); !pictures.empty())
        w.screenshotFolder = (pictures / "Baypark").string();
    platform::KeyValueStore& store = game->store;
    w.fullscreen = o.fullscreen || (!o.windowGiven && store.readInt(game::keys::Fullscreen) == 1);
    w.onFullscreenChanged = [&store](bool on) { store.writeInt(game::keys::Fullscreen, on ? 1 : 0); };
#endif
    // Held by the game: in a browser the frames come after this returns.
    game->frameLog = std::make_unique<app::FrameLog>(*game->engine, std::cout);
    app::FrameLog* log = game->frameLog.get();
    if (o.renderStats) {
        w.onFrameReport = [log](const engine::backend::FrameReport& r) { log->report(r); };
    } else if (o.frameLog) {
        w.onFramePresented = [log](int frame) { log->frame(frame); };
    }
    return runLoop(std::move(game), w);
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
    game::DayClock::set(options->clockDay);

    const auto data = platformDataPaths(argv[0], error);
    if (!data) {
        std::cerr << "baypark: " << error << "\n";
        return 2;
    }
    engine::Log::debug("game data (" + data->origin + "): " + data->assets.string());
    content::setAssetDirectory(data->assets.string());
    // A script's expect-log sees the lines of the start too.
    std::optional<runner::LoggedLines> logged;
    if (headless) logged.emplace();
    auto game = std::make_unique<Game>(*options, header, *data, headless);
    auto& scenes = game->engine->scenes();
    scenes.registerScene(0, "boot", content::buildBootScene);
    scenes.registerScene(kMenuScene, "menu", content::buildMenuScene);
    engine::SceneBuilder gameplay = !options->autopilot        ? content::buildGameplayScene
                                    : options->directAutopilot ? content::buildGameplaySceneWithDirectAutopilot
                                                               : content::buildGameplaySceneWithAutopilot;
    if (options->noviceSeed >= 0)
        gameplay = [seed = static_cast<std::uint32_t>(options->noviceSeed)](engine::Scene& s) {
            content::buildGameplaySceneWithNovice(s, seed);
        };
    scenes.registerScene(2, "gameplay", gameplay);
    scenes.registerScene(kSampleScene, "sample", content::buildSampleScene);
    scenes.registerScene(kDemoScene, "demo", engine::backend::buildDemoScene);
    if (options->level > 0 && !app::prepareDirectLevel(*game->engine, options->level, gameplay, options->car)) return 2;
    if (headless) return runHeadless(*options, *game->engine, game->store, game->world, game->data.assets, *logged);
    return runWindowed(std::move(game));
}
