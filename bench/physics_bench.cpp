// Cost of one fixed physics step with a driving car, 20 trigger zones and a
// growing number of static props (boxes standing on the ground).
//
//   build/bench/physics_bench
//
// Statics share one compound shape, so the step should cost about the same
// with 10 props as with 10,000.

#include "drive/Car.h"
#include "drive/CarTuning.h"
#include "engine/loop/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/loop/ManualClock.h"

#include <benchmark/benchmark.h>
#include <cmath>

namespace {

void build(engine::Scene& s, int props) {
    auto& ground = s.create("Ground");
    ground.transform().localPosition = {0, -0.5f, 0};
    ground.add<engine::BoxCollider>(glm::vec3(2000, 1, 2000));

    // Props on a square grid 3 m apart, clear of the circle the car drives.
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(props))));
    int placed = 0;
    for (int i = 0; placed < props; ++i) {
        const float x = (static_cast<float>(i % (side + 12)) - (side + 12) / 2.0f) * 3.0f;
        const float z = (static_cast<float>(i / (side + 12)) - (side + 12) / 2.0f) * 3.0f;
        if (std::abs(x) < 20 && std::abs(z) < 20) continue;
        auto& prop = s.create("Prop");
        prop.transform().localPosition = {x, 0.5f, z};
        prop.add<engine::BoxCollider>(glm::vec3(1.0f));
        ++placed;
    }
    // Trigger zones on and around the car's circle.
    for (int i = 0; i < 20; ++i) {
        const float a = static_cast<float>(i) * 0.314159f;
        auto& zone = s.create("Zone");
        zone.transform().localPosition = {6 + 6 * std::cos(a), 1, 6 * std::sin(a)};
        zone.add<engine::BoxCollider>(glm::vec3(2, 2, 2), glm::vec3(0.0f), true);
    }
    drive::CarTuning tuning;
    auto& car = s.create("Car");
    car.transform().localPosition = {0, tuning.rideHeight() + 0.05f, 0};
    car.add<drive::Car>(tuning).overrideControls(drive::DriveControls{0.5f, 0.0f, 1.0f});
}

void BM_PhysicsStep(benchmark::State& state) {
    const int props = static_cast<int>(state.range(0));
    engine::Engine engine;
    engine::ManualClock clock(engine);
    engine.scenes().registerScene(0, "bench", [&](engine::Scene& s) { build(s, props); });
    engine.scenes().loadNow(0);
    clock.frames(120); // settle, start driving
    engine::PhysicsWorld& physics = engine.physics();
    if (physics.staticColliderCount() != static_cast<std::size_t>(props) + 1 || physics.triggerCount() != 20) {
        state.SkipWithError("scene not as planned");
        return;
    }
    for (auto _ : state) physics.step(engine::PhysicsWorld::fixedStep);
    state.counters["statics"] = static_cast<double>(props);
}

// A pile of bodies at rest, every one touching its neighbours and the
// ground: the contact bookkeeping keeps each touch alive, measuring the gap
// when Bullet has dropped a pair's points.
void BM_RestingPile(benchmark::State& state) {
    const int crates = static_cast<int>(state.range(0));
    engine::Engine engine;
    engine::ManualClock clock(engine);
    engine.scenes().registerScene(0, "bench", [&](engine::Scene& s) {
        auto& ground = s.create("Ground");
        ground.transform().localPosition = {0, -0.5f, 0};
        ground.add<engine::BoxCollider>(glm::vec3(400, 1, 400));
        const int row = 10;
        for (int i = 0; i < crates; ++i) {
            auto& crate = s.create("Crate");
            crate.transform().localPosition = {(i % row) * 1.0f, 0.5f + (i / row % 3) * 1.0f, (i / (row * 3)) * 1.0f};
            crate.add<engine::BoxCollider>(glm::vec3(1.0f));
            crate.add<engine::Rigidbody>(10.0f);
        }
    });
    engine.scenes().loadNow(0);
    clock.frames(120); // settled (most fall asleep)
    engine::PhysicsWorld& physics = engine.physics();
    for (auto _ : state) physics.step(engine::PhysicsWorld::fixedStep);
    state.counters["bodies"] = static_cast<double>(crates);
}

BENCHMARK(BM_RestingPile)->Arg(30)->Arg(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStep)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
