// The input a frame sees: the interface event stream, the mouse axes, and
// reading a transform's angles back.

#include "support/EngineFixture.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InterfaceEvent.h"
#include "engine/core/Scene.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using engine::Input;
using engine::InterfaceEvent;
using Type = InterfaceEvent::Type;

std::string name(Type t) {
    switch (t) {
    case Type::Press: return "press";
    case Type::Drag: return "drag";
    case Type::Release: return "release";
    case Type::Layout: return "layout";
    case Type::Repaint: return "repaint";
    }
    return "?";
}

// Writes what it hears into a log the fixture owns, so the vector has to outlive the behaviour.
// One that doesn't listen still gets its updates.
class Listener : public engine::Behaviour {
public:
    explicit Listener(std::vector<std::string>& log, bool listen) : log_(log) {
        if (listen) receiveInterfaceEvents();
    }
    void update() override { log_.push_back("update"); }
    void onInterfaceEvent(const InterfaceEvent& e) override {
        // The comparison leans on the order of the enumerators: Press and Drag must not come after
        // Release, and Layout and Repaint must. A drag at x = 20 is logged as "drag@20", a layout
        // as plain "layout".
        log_.push_back(name(e.type) + (e.type <= Type::Release ? "@" + std::to_string(int(e.position.x)) : ""));
    }

private:
    std::vector<std::string>& log_;
};

class InputEvents : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Touches and mouse movement are kept in static state, so they are cleared on both sides
        // of a test; otherwise a finger left down would reach the next one.
        Input::reset();
        load([&](engine::Scene& s) {
            s.create("Listens").add<Listener>(log, true);
            s.create("Deaf").add<Listener>(deaf, false);
        });
        // The first frame is run and then wiped from both logs, so a test's expected entries count
        // only the frames it steps itself.
        clock->frames(1);
        log.clear();
        deaf.clear();
    }
    void TearDown() override {
        Input::reset();
        EngineFixture::TearDown();
    }
    std::vector<std::string> log, deaf;
};

using Log = std::vector<std::string>;

TEST_F(InputEvents, ThePrimaryPointersPressDragAndReleaseComeBeforeTheFramesUpdates) {
    Input::touchDown(0, {10, 10});
    Input::touchMove(0, {10, 10}); // no movement, no drag
    Input::touchMove(0, {20, 10});
    Input::touchDown(1, {300, 10}); // a second finger makes no events
    Input::touchMove(1, {310, 10});
    Input::touchUp(1);
    clock->frames(1);
    EXPECT_EQ(log, (Log{"press@10", "drag@20", "layout", "repaint", "update"}));
    log.clear();
    // Lifting a finger gives no position, so the release reports the last one seen, x = 20.
    Input::touchUp(0);
    Input::touchDown(1, {50, 0}); // now the first finger down
    clock->frames(1);
    EXPECT_EQ(log, (Log{"release@20", "press@50", "layout", "repaint", "update"}));
    log.clear();
    clock->frames(1);
    EXPECT_EQ(log, (Log{"layout", "repaint", "update"}));
    // Three frames were stepped since the logs were cleared, hence three updates.
    EXPECT_EQ(deaf, (Log{"update", "update", "update"})) << "only listeners get interface events";
}

TEST_F(InputEvents, TheMouseAxesAreTenthsOfAPixelCountingUp) {
    Input::addMouseDelta({30, 20}); // right and down
    EXPECT_FLOAT_EQ(Input::axis("Mouse X"), 3.0f);
    // Screen movement counts downwards and the axis upwards, so 20 pixels down become -2.
    EXPECT_FLOAT_EQ(Input::axis("Mouse Y"), -2.0f);
    EXPECT_THROW(Input::axis("Mouse Z"), std::invalid_argument);
    // Called directly, without a clock frame, to show that this is the step that drops the
    // movement.
    Input::endFrame();
    EXPECT_FLOAT_EQ(Input::axis("Mouse X"), 0.0f);
}

TEST_F(InputEvents, EulerAnglesReadBackWhatWasSet) {
    auto& parent = scene().create("Parent");
    auto& o = scene().create("O", &parent);
    struct Case {
        glm::vec3 set, parentYaw, expected;
    };
    // Angles come back in the range from 0 to 360, so -30 reads as 330 and -90 as 270. They are
    // world angles: a local yaw of 170 under a parent turned by 20 reads as 190.
    for (const Case c : {Case{{20, 30, 0}, {0, 0, 0}, {20, 30, 0}}, Case{{-30, -90, 10}, {0, 0, 0}, {330, 270, 10}},
                         Case{{45, 170, 0}, {0, 20, 0}, {45, 190, 0}}, Case{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}}) {
        SCOPED_TRACE(testing::Message() << c.set.x << "," << c.set.y << "," << c.set.z);
        // The cases share both objects, so each round sets the parent too, or the 20 degrees of
        // the third case would leak into the fourth.
        parent.transform().setLocalEulerDegrees(c.parentYaw);
        o.transform().setLocalEulerDegrees(c.set);
        const glm::vec3 e = o.transform().eulerDegrees();
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(e[i], c.expected[i], 1e-3f) << i;
    }
}

} // namespace
