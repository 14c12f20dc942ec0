// The orbit camera and pinch zoom of car selection, played with fingers
// through the real menu scene: presses reach the drag area by hit testing,
// the camera turns with the finger and zooms with two.

#include "game/cameras/PinchZoom.h"
#include "game/cameras/RG1_camtouchscreen.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/frontend/MenuFixture.h"
#include "support/Fingers.h"

#include <glm/glm.hpp>
#include <gtest/gtest.h>

namespace frontendtest {
namespace {

using game::RG1_camtouchscreen;

class OrbitCamera : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        engine::Input::reset();
        engine::Input::setTouchDevice(true);
        RG1_camtouchscreen::resetStatics();
        store.writeInt("GAMESTART", 1);
        store.writeInt("Car0", 1);
        openMenu();
        fingers.tap(object("MainMenu/Play"));
        fingers.frames(); // the car camera starts
        ASSERT_TRUE(shown(menu().Car_sel_cam));
        orbit = menu().Car_sel_cam->get<RG1_camtouchscreen>();
        ASSERT_NE(orbit, nullptr);
        // An open spot of the drag area, left of the car and under the title.
        spot = {engine::Ui::screen().w * 0.5f, 200};
        ASSERT_EQ(engine::Ui::hitTest(spot), &object("CarSelection/OrbitDragArea"));
    }
    void TearDown() override {
        engine::Input::reset();
        RG1_camtouchscreen::resetStatics();
        MenuFixture::TearDown();
    }
    // Presses at the spot and drags by `by` in one move; the finger stays down.
    void dragBy(glm::vec2 by) {
        fingers.down(0, spot);
        fingers.frames();
        fingers.move(0, spot + by);
        fingers.frames();
    }
    engine::Transform& cam() { return menu().Car_sel_cam->transform(); }
    glm::vec3 targetPosition() { return orbit->target->transform().position(); }

    testsupport::Fingers fingers{*clock};
    RG1_camtouchscreen* orbit = nullptr;
    glm::vec2 spot{0};
};

TEST_F(OrbitCamera, StartsFromItsOwnAnglesAndLooksAtTheCarFromItsDistance) {
    const glm::vec3 angles = cam().eulerDegrees();
    EXPECT_NEAR(orbit->x, angles.y, 0.01f);
    EXPECT_NEAR(orbit->y, angles.x, 0.01f);
    EXPECT_NEAR(glm::length(cam().position() - targetPosition()), orbit->distance, 1e-3f);
    EXPECT_NEAR(glm::dot(cam().forward(), glm::normalize(targetPosition() - cam().position())), 1.0f, 1e-4f);
    EXPECT_FALSE(RG1_camtouchscreen::isDrag);
    EXPECT_FALSE(RG1_camtouchscreen::touchenter);
}

TEST_F(OrbitCamera, AFingerDraggedOverTheScreenTurnsTheCameraAroundTheCar) {
    const float x0 = orbit->x, y0 = orbit->y;
    dragBy({40, 0}); // 40 px to the right
    EXPECT_TRUE(RG1_camtouchscreen::touchenter);
    EXPECT_TRUE(RG1_camtouchscreen::isDrag);
    EXPECT_NEAR(orbit->x, x0 + 40 * 250 * 0.008f, 1e-3f);
    EXPECT_NEAR(orbit->y, y0, 1e-3f);

    // Down by 10 px raises the pitch by 10 x 120 x 0.008.
    fingers.move(0, spot + glm::vec2{40, 10});
    fingers.frames();
    EXPECT_NEAR(orbit->y, y0 + 10 * 120 * 0.008f, 1e-3f);
    // A long way down stops at the highest pitch.
    fingers.move(0, spot + glm::vec2{40, 300});
    fingers.frames();
    EXPECT_FLOAT_EQ(orbit->y, orbit->yMaxLimit);
    // Still circling the car at its distance, looking at it.
    EXPECT_NEAR(glm::length(cam().position() - targetPosition()), orbit->distance, 1e-3f);
    EXPECT_NEAR(glm::dot(cam().forward(), glm::normalize(targetPosition() - cam().position())), 1.0f, 1e-4f);
    // No button was pressed on the way.
    EXPECT_TRUE(shown(menu().CarSelectionObjs[0]));
    EXPECT_TRUE(shown(menu().playerCars[0]));
}

TEST_F(OrbitCamera, AShortReleaseEndsTheDragAtOnceALongOneAtTheNextTimerTick) {
    struct Case {
        glm::vec2 moved;
        bool endsAtOnce;
    };
    for (const Case c : {Case{{10, 2}, true}, Case{{2, 10}, true}, Case{{10, 10}, false}, Case{{-6, -8}, false}}) {
        SCOPED_TRACE(testing::Message() << c.moved.x << "," << c.moved.y);
        dragBy(c.moved);
        ASSERT_TRUE(RG1_camtouchscreen::isDrag);
        fingers.up(0, spot + c.moved);
        fingers.frames();
        EXPECT_NEAR(orbit->xMouseMoved, std::abs(c.moved.x), 1e-3f);
        EXPECT_NEAR(orbit->yMouseMoved, std::abs(c.moved.y), 1e-3f);
        EXPECT_EQ(RG1_camtouchscreen::isDrag, !c.endsAtOnce);
        if (!c.endsAtOnce) {
            // No finger is down until the tick: the camera holds still.
            const float x = orbit->x, y = orbit->y;
            fingers.frames();
            EXPECT_FLOAT_EQ(orbit->x, x);
            EXPECT_FLOAT_EQ(orbit->y, y);
            clock->runGame(0.021);
            EXPECT_FALSE(RG1_camtouchscreen::isDrag);
        }
        fingers.frames();
    }
}

TEST_F(OrbitCamera, ASecondFingerEndsTheDragAndPinchesTheZoomWithoutTurning) {
    dragBy({20, 0});
    ASSERT_TRUE(RG1_camtouchscreen::isDrag);
    auto& camera = *menu().Car_sel_cam->get<engine::Camera>();
    const float fov = camera.fieldOfView;
    const float x = orbit->x;
    fingers.down(1, spot + glm::vec2{100, 0});
    fingers.frames();
    EXPECT_FALSE(RG1_camtouchscreen::isDrag);
    // Apart by 30 px: zoom in by 15 degrees; the camera does not turn.
    fingers.move(1, spot + glm::vec2{130, 0});
    fingers.frames();
    EXPECT_FALSE(RG1_camtouchscreen::isDrag);
    EXPECT_NEAR(camera.fieldOfView, fov - 30 * 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(orbit->x, x);
}

TEST_F(OrbitCamera, AFingerThatLeavesTheDragAreaStopsTurningTheCamera) {
    dragBy({10, 0});
    const float x = orbit->x;
    // Onto the select button: the drag area is left behind.
    const glm::vec2 select = engine::Ui::rectOf(*menu().selectBtn).centre();
    fingers.move(0, select);
    fingers.frames();
    EXPECT_FALSE(RG1_camtouchscreen::touchenter);
    EXPECT_TRUE(RG1_camtouchscreen::isDrag);
    fingers.move(0, select + glm::vec2{5, 0});
    fingers.frames();
    EXPECT_FLOAT_EQ(orbit->x, x);
    // Back over the open screen it turns again.
    fingers.move(0, spot);
    fingers.frames();
    EXPECT_TRUE(RG1_camtouchscreen::touchenter);
    EXPECT_NE(orbit->x, x);
}

// Only a drag that starts on the open screen turns the camera: a finger that
// presses an arrow or SELECT and slides off it over the screen does not.
TEST_F(OrbitCamera, ADragThatStartsOnAButtonDoesNotTurnTheCamera) {
    for (engine::SceneObject* b : {&*menu().nextBtn, &*menu().selectBtn}) {
        SCOPED_TRACE(b->path());
        ASSERT_TRUE(b->activeInHierarchy());
        const float x = orbit->x, y = orbit->y;
        const glm::vec2 from = engine::Ui::rectOf(*b).centre();
        fingers.down(0, from);
        fingers.frames();
        for (int step = 1; step <= 10; ++step) {
            fingers.move(0, from + glm::vec2{-30.0f * step, -8.0f * step}); // off the button, over the screen
            fingers.frames();
        }
        EXPECT_FALSE(RG1_camtouchscreen::touchenter);
        EXPECT_FLOAT_EQ(orbit->x, x);
        EXPECT_FLOAT_EQ(orbit->y, y);
        fingers.up(0, from + glm::vec2{-300, -80});
        fingers.frames(3);
        EXPECT_FLOAT_EQ(orbit->x, x);
    }
    EXPECT_TRUE(shown(menu().playerCars[0])) << "no button clicked on the way";
    EXPECT_TRUE(shown(menu().CarSelectionObjs[0]));
}

TEST_F(OrbitCamera, WithAMouseTheMouseAxesTurnIt) {
    engine::Input::setTouchDevice(false);
    const float x0 = orbit->x, y0 = orbit->y;
    engine::Input::setMousePosition(testsupport::Fingers::pixels(spot));
    dragBy({1, 0}); // the finger the mouse makes; the mouse itself has not moved
    EXPECT_TRUE(RG1_camtouchscreen::isDrag);
    EXPECT_FLOAT_EQ(orbit->x, x0);
    engine::Input::addMouseDelta({30, -10}); // right and up; a pixel is a tenth of "Mouse X"
    fingers.frames();
    EXPECT_NEAR(orbit->x, x0 + 3.0f * 250 * 0.02f, 1e-3f);
    EXPECT_NEAR(orbit->y, y0 - 1.0f * 120 * 0.02f, 1e-3f);
    // The press and release positions are the mouse's.
    engine::Input::setMousePosition(testsupport::Fingers::pixels(spot) + glm::vec2{30, 4});
    fingers.up(0, spot + glm::vec2{30, 4});
    fingers.frames();
    EXPECT_NEAR(orbit->xMouseMoved, 30, 1e-3f);
    EXPECT_NEAR(orbit->yMouseMoved, 4, 1e-3f);
    EXPECT_FALSE(RG1_camtouchscreen::isDrag);
}

TEST_F(OrbitCamera, LeftAloneItFollowsItsTargetAndSpinsOnlyWithARotationSpeed) {
    const float x0 = orbit->x;
    orbit->target->transform().localPosition += glm::vec3{1, 0, 0};
    fingers.frames();
    EXPECT_FLOAT_EQ(orbit->x, x0);
    EXPECT_NEAR(glm::length(cam().position() - targetPosition()), orbit->distance, 1e-3f);

    orbit->rotationSpeed = 2;
    fingers.frames(60);
    EXPECT_NEAR(orbit->x, x0 + 2 * 1.0f * 250 * 0.02f, 0.05f); // a second of game time
}

TEST_F(OrbitCamera, WithoutATargetTheCameraStaysWhereItIs) {
    orbit->target = nullptr;
    const glm::vec3 at = cam().position();
    dragBy({50, 30});
    EXPECT_EQ(cam().position(), at);
}

TEST(ClampAngle, WrapsOnceThenLimits) {
    struct Case {
        float angle, min, max, expected;
    };
    for (const Case c : {Case{400, -20, 80, 40}, Case{-400, -20, 80, -20}, Case{30, -20, 80, 30}, Case{90, -20, 80, 80},
                         Case{-30, -20, 80, -20}, Case{360, -360, 360, 360}, Case{-720, -400, 400, -360}}) {
        SCOPED_TRACE(c.angle);
        EXPECT_FLOAT_EQ(RG1_camtouchscreen::ClampAngle(c.angle, c.min, c.max), c.expected);
    }
}

class PinchZoomOnTheCarCamera : public OrbitCamera {
protected:
    engine::Camera& camera() { return *menu().Car_sel_cam->get<engine::Camera>(); }
    // Two fingers `from` apart move to `to` apart, in steps of 20 px.
    void pinch(float from, float to) {
        const glm::vec2 a = spot, b = spot + glm::vec2{from, 0};
        fingers.down(0, a);
        fingers.down(1, b);
        fingers.frames();
        const float step = to > from ? 20.0f : -20.0f;
        for (float d = from; (step > 0 ? d < to : d > to);) {
            d = step > 0 ? std::min(d + step, to) : std::max(d + step, to);
            fingers.move(1, a + glm::vec2{d, 0});
            fingers.frames();
        }
        fingers.up(1, a + glm::vec2{to, 0});
        fingers.up(0, a);
        fingers.frames();
    }
};

TEST_F(PinchZoomOnTheCarCamera, FieldOfViewStaysWithinItsBounds) {
    pinch(600, 20); // far together: out to the widest view
    EXPECT_FLOAT_EQ(camera().fieldOfView, 179.9f);
    pinch(20, 700); // far apart: in to the narrowest
    EXPECT_FLOAT_EQ(camera().fieldOfView, 0.1f);
}

TEST_F(PinchZoomOnTheCarCamera, AnOrthographicViewSizeNeverGoesBelowItsFloorAndHasNoCeiling) {
    camera().orthographic = true;
    camera().orthographicSize = 5;
    pinch(20, 700);
    EXPECT_FLOAT_EQ(camera().orthographicSize, 0.1f);
    pinch(700, 20);
    EXPECT_NEAR(camera().orthographicSize, 0.1f + 680 * 0.5f, 1e-2f);
}

TEST_F(PinchZoomOnTheCarCamera, OneOrThreeFingersDoNotZoom) {
    const float fov = camera().fieldOfView;
    dragBy({200, 0});
    fingers.up(0, spot + glm::vec2{200, 0});
    fingers.frames();
    EXPECT_FLOAT_EQ(camera().fieldOfView, fov);
    fingers.down(0, spot);
    fingers.down(1, spot + glm::vec2{50, 0});
    fingers.down(2, spot + glm::vec2{0, 50});
    fingers.frames();
    fingers.move(1, spot + glm::vec2{250, 0});
    fingers.frames();
    EXPECT_FLOAT_EQ(camera().fieldOfView, fov);
}

} // namespace
} // namespace frontendtest
