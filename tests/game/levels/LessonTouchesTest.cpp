// The first levels' lessons switch controls' pictures off. A finger on the
// screen where such a control sits does nothing, on the real gameplay scene:
// the touch goes through hit testing and into the raw touches, as the
// window's event router feeds it.

#include "GameplaySceneFixture.h"

#include "engine/ui/Image.h"
#include "engine/ui/Ui.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using testsupport::GameplaySceneFixture;

class LessonTouches : public GameplaySceneFixture {
protected:
    void TearDown() override {
        for (int id = 0; id < nextId; ++id) {
            engine::Ui::pointerUp(id, {0, 0});
            engine::Input::touchUp(id);
        }
        GameplaySceneFixture::TearDown();
    }
    engine::SceneObject& control(const std::string& path) {
        engine::SceneObject* o = scene().find("Canvas/Hud/" + path);
        if (!o) o = scene().find(path);
        if (!o) throw std::runtime_error("no " + path);
        return *o;
    }
    // A finger down at the centre of the control's place on the screen.
    void fingerOn(engine::SceneObject& o) {
        const glm::vec2 at = engine::Ui::rectOf(o).centre();
        engine::Input::touchDown(nextId, at * engine::Ui::pixelsPerUnit());
        engine::Ui::pointerDown(nextId, at);
        ++nextId;
    }
    static float heading(const engine::SceneObject& car) {
        const glm::vec3 f = car.transform().forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }
    int nextId = 0;
};

TEST_F(LessonTouches, AFingerWhereALessonSwitchedAControlOffDoesNothing) {
    struct Case {
        int level;
        const char* off;  // the control whose picture the lesson switched off
        const char* held; // a control in sight held with it, or null
        bool steering;    // the switched-off control steers (else it drives)
    };
    const Case cases[] = {
        {1, "Controls/RightBtn", "DriveSet/Accelerator", true},
        {1, "Controls/LeftBtn", "DriveSet/Accelerator", true},
        {2, "Controls/RightBtn", "DriveSet/Accelerator", true},
        {3, "DriveSet/Accelerator", nullptr, false},
        {9, "DriveSet/Accelerator", nullptr, false},
        {9, "Controls/LeftBtn", nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " " + c.off);
        play(c.level);
        clock->frames(3); // the lessons set themselves up
        engine::SceneObject& off = control(c.off);
        ASSERT_TRUE(off.activeInHierarchy());
        ASSERT_FALSE(off.get<engine::Image>()->enabled()) << "the lesson shows this control";
        game::GameManager& g = gm();
        auto& car = *g.Player;
        auto& vehicle = *car.get<platform::VehicleController>();
        const glm::vec3 from = car.transform().position();
        const float headingBefore = heading(car);

        if (c.held) fingerOn(control(c.held));
        fingerOn(off);
        float steered = 0;
        for (int frame = 0; frame < 120; ++frame) {
            clock->frames(1);
            steered = std::max(steered, std::abs(vehicle.steeringInput()));
        }
        EXPECT_EQ(steered, 0.0f) << "the car steered from an arrow the player cannot see";
        EXPECT_LT(std::abs(heading(car) - headingBefore), 1.0f);
        if (!c.steering) {
            EXPECT_LT(glm::distance(car.transform().position(), from), 0.2f) << "the car drove from a pedal out of sight";
        }
        EXPECT_EQ(game::Crash::failIndex, 0);
        for (int id = 0; id < nextId; ++id) {
            engine::Ui::pointerUp(id, {0, 0});
            engine::Input::touchUp(id);
        }
        nextId = 0;
        clock->frames(1);
    }
}

} // namespace
