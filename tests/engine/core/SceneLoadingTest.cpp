/*
 * Checks how one scene replaces another: what survives, when the switch happens, and what a
 * background load waits for. A test builds its first scene through the fixture, registers the next
 * under an index, then asks for it with load or loadAsync and steps the clock until the active
 * index changes. With loadAsync the returned operation holds the gate: the scene takes over only
 * once loading has ended and activation is allowed.
 */
#include "support/EngineFixture.h"
#include "support/Recorder.h"

#include "engine/assets/Assets.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

#include <stdexcept>
#include <vector>

namespace {

using testsupport::Journal;

// The music keeper pattern: the first copy survives every load; a later copy
// destroys itself when it wakes.
class Keeper : public engine::Behaviour {
public:
    // Static, so a copy in a newly loaded scene can find the one kept from an earlier scene.
    static engine::Ref<Keeper> instance;
    explicit Keeper(Journal& j) : j_(j) {}
    void awake() override {
        // Has to come before the assignment below, or a later copy would replace the first and
        // both would stay.
        if (instance.alive()) {
            j_.push_back("second copy leaves");
            engine::destroy(object());
            return;
        }
        instance = this;
        object().surviveLoads();
    }
    void start() override { j_.push_back("keeper.start"); }
    Journal& j_;
};
engine::Ref<Keeper> Keeper::instance;

class SceneLoadingTest : public testsupport::EngineFixture {
protected:
    void TearDown() override {
        // Static state carries over between tests; emptied here, the next test's first keeper
        // isn't taken for a second copy.
        Keeper::instance.reset();
        EngineFixture::TearDown();
    }
    Journal j;
};

TEST_F(SceneLoadingTest, SurvivorStaysAndASecondCopyDestroysItselfAtWake) {
    auto withKeeper = [&](engine::Scene& s) { s.create("Sound").add<Keeper>(j); };
    load(withKeeper, 0);
    engine->scenes().registerScene(1, "menu", withKeeper);
    // Can be read straight after load, because the wake that sets it has already run.
    Keeper* first = Keeper::instance.get();
    clock->frames(1);
    for (int round = 0; round < 2; ++round) {
        // Each round builds one more keeper, which leaves as it wakes. Two rounds give two
        // departures, and the only start is the first keeper's.
        engine->scenes().load(1);
        clock->frames(2);
    }
    EXPECT_EQ(Keeper::instance.get(), first);
    EXPECT_EQ(std::count(j.begin(), j.end(), "second copy leaves"), 2);
    EXPECT_EQ(std::count(j.begin(), j.end(), "keeper.start"), 1) << "the copies never start";
    // The survivor has moved to the persistent scene, which is why the lookup in the current scene
    // finds nothing.
    EXPECT_EQ(engine->persistentScene().objectCount(), 1u);
    EXPECT_EQ(scene().find("Sound"), nullptr);
}

TEST_F(SceneLoadingTest, HeldActivationWaitsUntilAllowedThenSwitchesAtTheEndOfThatFrame) {
    load([](engine::Scene& s) { s.create("Splash"); }, 0);
    engine->scenes().registerScene(1, "menu", [](engine::Scene& s) { s.create("Menu"); });
    auto op = engine->scenes().loadAsync(1);
    op->allowSceneActivation = false;
    clock->frames(120);
    EXPECT_EQ(engine->scenes().activeIndex(), 0);
    // Held back, the operation is loaded but not done: done means the switch has taken place.
    EXPECT_TRUE(op->loaded());
    EXPECT_FALSE(op->isDone());
    op->allowSceneActivation = true;
    clock->frames(1);
    EXPECT_EQ(engine->scenes().activeIndex(), 1);
    EXPECT_TRUE(op->isDone());
}

TEST_F(SceneLoadingTest, SlowLoadActivatesAsSoonAsLoadingEndsOnceAllowed) {
    load([](engine::Scene& s) { s.create("Splash"); }, 0);
    engine->scenes().registerScene(1, "menu", [](engine::Scene& s) { s.create("Menu"); });
    engine->scenes().setMinimumLoadTime(1, 4.0);
    auto op = engine->scenes().loadAsync(1);
    op->allowSceneActivation = false;
    // Allowed at 2.5 s and checked at 3.5 s, the load still has half a second of its 4 s minimum
    // to go. The last wait may run to 4.5 s, but the switch must fall within two frames of 4 s.
    clock->runReal(2.5);
    op->allowSceneActivation = true;
    clock->runReal(1.0);
    EXPECT_EQ(engine->scenes().activeIndex(), 0) << "still loading";
    EXPECT_TRUE(clock->runUntil([&] { return engine->scenes().activeIndex() == 1; }, 1.0));
    EXPECT_NEAR(engine->clock().realNs() * 1e-9, 4.0, 2.0 / 60);
}

// Work a background load waits for runs a slice at the end of each frame;
// the held scene is built only after the last slice, a slice that throws is
// dropped with a log line, and a load that replaces the scene at once does
// not wait.
TEST_F(SceneLoadingTest, ABackgroundLoadWaitsForItsWorkDoneASliceAFrame) {
    int built = 0;
    load([](engine::Scene& s) { s.create("Splash"); }, 0);
    engine->scenes().registerScene(1, "menu", [&](engine::Scene& s) {
        ++built;
        s.create("Menu");
    });
    int slices = 0;
    // Notes how often the scene had been built at each slice; all zeros mean that no slice ran
    // after the build.
    std::vector<int> builtAtSlice;
    engine->scenes().addLoadWork("counting", [&] {
        builtAtSlice.push_back(built);
        // Returning true marks the work as finished, here on the third call.
        return ++slices == 3;
    });
    engine->scenes().addLoadWork("failing", []() -> bool { throw std::runtime_error("a broken file"); });
    auto op = engine->scenes().loadAsync(1);
    // Jobs run one after the other, so five frames are needed: three for the counting slices, one
    // for the throwing one, and one to build the scene and switch.
    clock->frames(3);
    EXPECT_EQ(slices, 3) << "one slice a frame";
    EXPECT_EQ(built, 0) << "the scene was built before its work was done";
    clock->frames(1); // the throwing slice
    EXPECT_EQ(built, 0);
    clock->frames(1);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(engine->scenes().activeIndex(), 1);
    EXPECT_EQ(builtAtSlice, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(slices, 3) << "finished work ran again";

    // This job never finishes, so a load that waited for work would hang on it.
    engine->scenes().addLoadWork("never done", [] { return false; });
    engine->scenes().load(0);
    clock->frames(1);
    EXPECT_EQ(engine->scenes().activeIndex(), 0) << "a direct load waited for background work";
}

TEST_F(SceneLoadingTest, SharedMaterialOutlivesScenesAndKeepsAColourChangedInPlay) {
    // Materials are kept outside any scene, so one left by another test could already be stored
    // under this name.
    engine::Assets::clear();
    auto build = [](engine::Scene& s) {
        (void)engine::Assets::material("parking", engine::Color{1, 1, 1, 1});
        s.create("Bay");
    };
    load(build, 2);
    engine::Assets::material("parking")->color = engine::Color{0, 1, 0, 1};
    // Runs the build again, which asks for the material in white; the stored one is returned with
    // its green, and the given colour counts only when it is first made.
    engine->scenes().load(2);
    clock->frames(1);
    EXPECT_EQ(engine::Assets::material("parking")->color, (engine::Color{0, 1, 0, 1}));
}

} // namespace
