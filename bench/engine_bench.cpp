// Engine costs: the scheduler with many pending calls and sequences, and
// building a scene of many objects.

#include "engine/core/Behaviour.h"
#include "engine/loop/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/assets/Assets.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Scheduler.h"
#include "engine/time/Time.h"

#include <benchmark/benchmark.h>

namespace {

class Busy : public engine::Behaviour {
public:
    Busy() { answer("ping", [this] { ++pings; }); }
    int pings = 0;
};

engine::Sequence waitLong() {
    for (;;) co_await engine::seconds(3600);
}

// 10,000 deferred calls and 10,000 sequences pending, none due: the cost a
// frame pays just to keep them.
void BM_SchedulerFrameWithPendingWork(benchmark::State& state) {
    const int pending = static_cast<int>(state.range(0));
    engine::Engine e;
    Busy* busy = nullptr;
    e.scenes().registerScene(0, "bench", [&](engine::Scene& s) { busy = &s.create("Busy").add<Busy>(); });
    e.scenes().loadNow(0);
    for (int i = 0; i < pending; ++i) {
        busy->invoke("ping", 3600 + i);
        busy->startSequence(waitLong());
    }
    for (auto _ : state) e.frame(1.0 / 60);
    state.counters["calls"] = static_cast<double>(e.scheduler().pendingCalls());
    state.counters["sequences"] = static_cast<double>(e.scheduler().runningSequences());
}
BENCHMARK(BM_SchedulerFrameWithPendingWork)->Arg(10'000)->Unit(benchmark::kMicrosecond);

// A prop-heavy scene: each object has a mesh renderer and one in ten a behaviour.
void BM_BuildScene(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::Engine e;
    auto material = engine::Assets::material("bench");
    e.scenes().registerScene(0, "bench", [&](engine::Scene& s) {
        engine::SceneObject* root = &s.create("Level");
        for (int i = 0; i < count; ++i) {
            auto& o = s.create("Prop", root);
            o.transform().localPosition = {static_cast<float>(i % 40), 0, static_cast<float>(i / 40)};
            o.add<engine::MeshRenderer>(engine::MeshKind::Box, material);
            if (i % 10 == 0) o.add<Busy>();
        }
    });
    for (auto _ : state) e.scenes().loadNow(0);
}
BENCHMARK(BM_BuildScene)->Arg(1'000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
