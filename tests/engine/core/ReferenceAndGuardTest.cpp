/*
 * Covers what happens when something is absent or fails: a static reference whose scene was
 * unloaded, a list index out of range, and a step that throws inside a guard. The first two raise
 * exceptions, and guard turns an exception into a false result.
 */
#include "support/EngineFixture.h"

#include "engine/core/Guard.h"
#include "engine/core/Ref.h"
#include "engine/core/RefList.h"
#include "engine/core/Scene.h"

#include <stdexcept>

namespace {

class Controller : public engine::Behaviour {
public:
    // Being static, it outlives every scene, but it doesn't keep its target alive.
    static engine::Ref<Controller> instance;
    void awake() override { instance = this; }
};
engine::Ref<Controller> Controller::instance;

class ReferenceTest : public testsupport::EngineFixture {};

TEST_F(ReferenceTest, StaticInstanceOfAnUnloadedSceneIsAbsentNotDangling) {
    load([](engine::Scene& s) { s.create("GameManager").add<Controller>(); }, 2);
    ASSERT_TRUE(Controller::instance.alive());
    engine->scenes().registerScene(1, "menu", [](engine::Scene& s) { s.create("Menu"); });
    engine->scenes().load(1);
    clock->frames(1);
    EXPECT_FALSE(Controller::instance.alive());
    EXPECT_FALSE(static_cast<bool>(Controller::instance));
    EXPECT_THROW(Controller::instance->object(), engine::MissingReference);
}

TEST(RefList, IndexOutOfRangeThrowsAndNamesTheIndex) {
    engine::RefList<engine::SceneObject> list;
    // Caught by hand because the message is checked as well as the type.
    try {
        (void)list[3];
        FAIL() << "no throw";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("index 3"), std::string::npos);
    }
    EXPECT_THROW((void)list[-1], std::out_of_range);
}

TEST(Guard, AFailingStepEndsTheOperationAndKeepsEarlierSteps) {
    std::vector<int> done;
    const bool ok = engine::guard([&] {
        done.push_back(1);
        // A block with its own guard only ends itself.
        engine::guard([&] {
            done.push_back(2);
            throw std::runtime_error("inner");
        });
        // Reached because the inner guard swallowed its own failure. The empty list then throws
        // outside it, so 4 is never added and the outer guard returns false.
        done.push_back(3);
        engine::RefList<engine::SceneObject> empty;
        (void)empty[0]; // fails here
        done.push_back(4);
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(done, (std::vector<int>{1, 2, 3}));
}

TEST(Guard, DropsFailuresThatAreNotExceptionsOfTheLibrary) {
    // An int has no std::exception base, so a handler for that type alone would let it through.
    EXPECT_FALSE(engine::guard([] { throw 42; }));
    EXPECT_TRUE(engine::guard([] {}));
}

} // namespace
