// Gameplay costs, headless: building a big level, one frame of play (game
// logic and physics), and how much faster than real time a level plays
// through with the autopilot.

#include "content/boot/MusicKeeper.h"
#include "content/gameplay/Autopilot.h"
#include "content/gameplay/GameplayScene.h"
#include "content/gameplay/LevelTemplates.h"
#include "content/levels/LevelData.h"
#include "engine/loop/Engine.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/loop/ManualClock.h"
#include "game/menu/MainManager.h"
#include "platform/Services.h"
#include "sdk/analytics/JsonLinesAnalytics.h"
#include "sdk/store/MemoryStore.h"
#include "engine/time/Clock.h"
#include "game/props/Complete.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <glm/gtc/quaternion.hpp>

namespace {

// The services and statics the menu would have left behind.
struct Played {
    sdk::MemoryStore store;
    sdk::RecordingAnalytics analytics;
    explicit Played(int level) {
        platform::Services::setStore(&store);
        platform::Services::setAnalytics(&analytics);
        game::MainManager::classicTotalLevel = 20;
        game::MainManager::modernTotalLevel = 20;
        game::MainManager::ConeHurdels_TotalLevel = 35;
        game::MainManager::challange_TotalLevel = 25;
        game::MainManager::totalLevels = 99;
        for (auto [k, v] : {std::pair{"GAMESTART", 1}, {"sound", 1}, {"sfx", 1}, {"Mode", 1}, {"CurrentPlayer", 0},
                            {"Car0", 1}, {"LEVELNUMBER", level}})
            store.writeInt(k, v);
    }
    ~Played() { platform::Services::reset(); }
};

void loadLevel(engine::Engine& e, bool autopilot) {
    e.scenes().registerScene(2, "gameplay", [autopilot](engine::Scene& s) {
        content::buildMusicKeeper(s);
        (autopilot ? content::buildGameplaySceneWithDirectAutopilot : content::buildGameplayScene)(s);
    });
    e.scenes().loadNow(2);
}

// A 200-prop course: cones in rows with barriers between, as the levels have.
content::LevelData bigLevel() {
    content::LevelData level;
    level.number = 1;
    for (int i = 0; i < 200; ++i) {
        content::PropData p;
        p.kind = i % 10 == 0 ? content::PropKind::Barrier : content::PropKind::Cone;
        p.position = {(i % 2 ? 3.0f : -3.0f) + (i % 7) * 0.1f, 0, 2.0f + 1.5f * static_cast<float>(i / 2)};
        p.blinker = i % 5 == 0;
        level.props.push_back(p);
    }
    level.bay.position = {0, 0, 160};
    level.drivingLine.push_back({{0, 160}});
    return level;
}

void BM_BuildLevelOf200Props(benchmark::State& state) {
    Played played(1);
    engine::Engine e;
    e.scenes().registerScene(9, "empty", [](engine::Scene& s) { s.create("Ground"); });
    e.scenes().loadNow(9);
    const engine::Prefab prefab = content::levelPrefab(bigLevel());
    for (auto _ : state) {
        auto& level = e.activeScene().instantiate(prefab, {0, 0, 0}, glm::quat(1, 0, 0, 0), "Level");
        state.PauseTiming();
        engine::destroy(level);
        e.frame(1.0 / 60);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildLevelOf200Props)->Unit(benchmark::kMillisecond);

// One frame while the autopilot drives level 8: every behaviour's steps,
// deferred calls, sequences and the physics steps.
void BM_FrameOfPlay(benchmark::State& state) {
    Played played(8);
    engine::Engine e;
    loadLevel(e, true);
    engine::ManualClock clock(e);
    clock.frames(60);
    for (auto _ : state) {
        e.frame(1.0 / 60);
        if (game::Complete::COMPLETE) {
            state.PauseTiming();
            loadLevel(e, true);
            clock.frames(60);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_FrameOfPlay)->Unit(benchmark::kMicrosecond);

// A whole level from start-up to the completion panel, as fast as it runs.
void BM_LevelPlayedThrough(benchmark::State& state) {
    double gameSeconds = 0, wallSeconds = 0;
    for (auto _ : state) {
        Played played(static_cast<int>(state.range(0)));
        engine::Engine e;
        loadLevel(e, true);
        engine::ManualClock clock(e);
        const auto t0 = std::chrono::steady_clock::now();
        const bool done = clock.runUntil([] { return game::Complete::COMPLETE; }, 120.0);
        clock.runReal(3.5); // the completion sequence
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        gameSeconds += e.clock().realNs() * 1e-9;
        if (!done) state.SkipWithError("the autopilot did not park");
    }
    state.counters["times_real_time"] = gameSeconds / wallSeconds;
    state.counters["level_seconds"] = gameSeconds / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LevelPlayedThrough)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
