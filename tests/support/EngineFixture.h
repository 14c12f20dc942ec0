#pragma once
// A running engine with a manual 60 Hz clock and scene 0 built from a
// lambda the test supplies.

#include "engine/core/Behaviour.h"
#include "engine/loop/Engine.h"
#include "engine/time/Clock.h"
#include "engine/time/Scheduler.h"
#include "engine/scene/SceneManager.h"
#include "engine/loop/ManualClock.h"
#include "engine/ui/Ui.h"

#include <gtest/gtest.h>
#include <memory>

namespace testsupport {

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override { engine::Ui::reset(); }
    void TearDown() override {
        clock.reset();
        engine.reset();
    }
    // Registers `build` as scene `index` and loads it now.
    void load(engine::SceneBuilder build, int index = 0) {
        engine->scenes().registerScene(index, "test" + std::to_string(index), std::move(build));
        engine->scenes().loadNow(index);
    }
    engine::Scene& scene() { return engine->activeScene(); }

    std::unique_ptr<engine::Engine> engine = std::make_unique<engine::Engine>();
    std::unique_ptr<engine::ManualClock> clock = std::make_unique<engine::ManualClock>(*engine);
};

} // namespace testsupport
