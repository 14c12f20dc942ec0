// Baypark: picks the backends, loads the first scene and runs the loop.

#include "app/Options.h"
#include "content/sample/SampleScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "platform/Services.h"
#include "runner/ScenarioRunner.h"
#include "sdk/store/SqliteStore.h"

#include <iostream>
#include <memory>

namespace {

constexpr int kSampleScene = 90;

int runHeadless(const app::Options& o, engine::Engine& engine, platform::KeyValueStore& store) {
    const std::string script = o.scenario.empty() ? std::string(BAYPARK_ASSET_DIR) + "/scenarios/sample.scn" : o.scenario;
    engine.scenes().loadNow(o.scene >= 0 ? o.scene : kSampleScene);
    runner::ScenarioRunner runner(engine, &store, std::cout);
    const bool ok = runner.runFile(script);
    if (runner.scriptError()) return 2;
    std::cout << (ok ? "scenario passed\n" : "scenario FAILED\n");
    return ok ? 0 : 1;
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

    sdk::SqliteStore store(options->saveDir.empty() ? sdk::SqliteStore::defaultDirectory()
                                                    : std::filesystem::path(options->saveDir));
    platform::Services::setStore(&store);

    int code = 0;
    {
        engine::Engine engine;
        engine.scenes().registerScene(kSampleScene, "sample", content::buildSampleScene);
        code = runHeadless(*options, engine, store);
    }
    platform::Services::reset();
    return code;
}
