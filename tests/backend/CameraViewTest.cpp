// Which camera draws and how its view maps the engine's frame (+X right,
// +Y up, +Z forward) onto the screen.

#include "engine/backend/render/CameraView.h"

#include "engine/render/Camera.h"
#include "engine/render/CameraShake.h"
#include "engine/time/Time.h"
#include "support/EngineFixture.h"

#include <glm/gtc/quaternion.hpp>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using engine::Camera;
using engine::backend::CameraView;

glm::vec3 toScreen(const CameraView& v, glm::vec3 world) {
    const glm::vec4 clip = v.projection * v.view * glm::vec4(world, 1.0f);
    return glm::vec3(clip) / clip.w; // x right, y up, z depth, each -1..1
}

class CameraViewTest : public testsupport::EngineFixture {
protected:
    Camera& addCamera(engine::Scene& s, const char* name, int depth, glm::vec3 at) {
        auto& o = s.create(name);
        o.transform().localPosition = at;
        auto& c = o.add<Camera>();
        c.depth = depth;
        return c;
    }
};

TEST_F(CameraViewTest, TheShownEnabledCameraOfHighestDepthDraws) {
    Camera *low = nullptr, *high = nullptr, *hidden = nullptr, *off = nullptr;
    load([&](engine::Scene& s) {
        low = &addCamera(s, "Low", 0, {});
        high = &addCamera(s, "High", 5, {});
        hidden = &addCamera(s, "Hidden", 9, {});
        off = &addCamera(s, "Off", 7, {});
    });
    // Hidden (9) and Off (7) both outrank High (5), so picking High shows that inactive objects
    // and disabled cameras drop out whatever their depth.
    hidden->object().setActive(false);
    off->setEnabled(false);
    EXPECT_EQ(CameraView::pick(*engine), high);
    high->object().setActive(false);
    EXPECT_EQ(CameraView::pick(*engine), low);
    // With no candidate left the result must be null, not the last camera used.
    low->setEnabled(false);
    EXPECT_EQ(CameraView::pick(*engine), nullptr);
}

TEST_F(CameraViewTest, RightUpAndAheadOfTheCameraLandWhereTheyShould) {
    Camera* cam = nullptr;
    load([&](engine::Scene& s) { cam = &addCamera(s, "Main", 0, {2, 1, -5}); });
    // Turned a quarter to the right: forward is +X, right is -Z.
    cam->transform().setLocalEulerDegrees({0, 90, 0});
    const CameraView v = CameraView::of(cam, 16.0f / 9.0f);
    const glm::vec3 eye{2, 1, -5};
    EXPECT_NEAR(glm::length(v.forward - glm::vec3(1, 0, 0)), 0.0f, 1e-5f);
    const glm::vec3 ahead = toScreen(v, eye + glm::vec3(10, 0, 0));
    EXPECT_NEAR(ahead.x, 0.0f, 1e-4f);
    EXPECT_NEAR(ahead.y, 0.0f, 1e-4f);
    // Two units to the right at ten ahead; a mirrored view would make this x negative.
    EXPECT_GT(toScreen(v, eye + glm::vec3(10, 0, -2)).x, 0.1f) << "the camera's right side must show on the right";
    EXPECT_GT(toScreen(v, eye + glm::vec3(10, 2, 0)).y, 0.1f);
    EXPECT_LT(toScreen(v, eye + glm::vec3(20, 0, 0)).z, 1.0f);
    // Depth has to grow with distance, or farther surfaces would cover nearer ones in the depth
    // test.
    EXPECT_GT(toScreen(v, eye + glm::vec3(20, 0, 0)).z, toScreen(v, eye + glm::vec3(10, 0, 0)).z);
    // Behind the camera is clipped away.
    const glm::vec4 behind = v.projection * v.view * glm::vec4(eye - glm::vec3(10, 0, 0), 1.0f);
    EXPECT_LT(behind.w, 0.0f);
}

TEST_F(CameraViewTest, FieldOfViewAndOrthographicSizeSetTheScreenEdges) {
    Camera* cam = nullptr;
    load([&](engine::Scene& s) { cam = &addCamera(s, "Main", 0, {0, 0, 0}); });
    cam->fieldOfView = 90;
    CameraView v = CameraView::of(cam, 2.0f);
    // At 90 degrees the top edge is as far up as it is ahead; the side edge twice that.
    EXPECT_NEAR(toScreen(v, {0, 10, 10}).y, 1.0f, 1e-4f);
    // Half the height at 10 ahead is 10 * tan(45°) = 10, and the aspect of 2 makes half the width
    // 20, so x = 20 lands exactly on the edge.
    EXPECT_NEAR(toScreen(v, {20, 0, 10}).x, 1.0f, 1e-4f);
    cam->orthographic = true;
    cam->orthographicSize = 4;
    // The matrices in v came from the perspective settings, so the view is built again after the
    // change.
    v = CameraView::of(cam, 2.0f);
    // The orthographic size is half the height: 4 reaches the top edge and 4 * 2 = 8 the side. The
    // points lie 30 and 3 ahead, which shows that distance no longer matters.
    EXPECT_NEAR(toScreen(v, {0, 4, 30}).y, 1.0f, 1e-4f);
    EXPECT_NEAR(toScreen(v, {8, 0, 3}).x, 1.0f, 1e-4f);
}

TEST_F(CameraViewTest, WithoutACameraTheDefaultViewLooksAtTheOrigin) {
    load([](engine::Scene&) {});
    // In an empty scene pick() has no camera to give, and of() must still return a usable view,
    // marked by fromScene being false.
    const CameraView v = CameraView::of(CameraView::pick(*engine), 16.0f / 9.0f);
    EXPECT_FALSE(v.fromScene);
    const glm::vec3 origin = toScreen(v, {0, 0, 0});
    // The bounds are loose: the origin only has to appear near the middle of the -1..1 range, with
    // more room vertically than sideways.
    EXPECT_LT(std::abs(origin.x), 0.2f);
    EXPECT_LT(std::abs(origin.y), 0.6f);
    EXPECT_GT(v.position.y, 1.0f) << "from above the ground";
}

// A camera that must show 90 degrees across: on a wide screen its own
// vertical angle already does; on a narrow one it widens, either evenly or
// all towards the top, keeping its bottom edge.
TEST_F(CameraViewTest, ANarrowScreenWidensTheViewToItsLeastAngleAcross) {
    Camera* cam = nullptr;
    load([&](engine::Scene& s) { cam = &addCamera(s, "Main", 0, {0, 0, 0}); });
    cam->fieldOfView = 90; // 45 degrees each way from the axis
    cam->minHorizontalFieldOfView = 90;
    struct Case {
        float aspect;
        bool upwards;
        float top, bottom; // tangents of the edges above and below the axis
    } cases[] = {
        {2.0f, false, 1.0f, 1.0f},  // wide: 90 up-down shows far more than 90 across
        {1.0f, false, 1.0f, 1.0f},  // square: exactly 90 across already
        {0.5f, false, 2.0f, 2.0f},  // narrow: twice the height
        {0.5f, true, 3.0f, 1.0f},   // the same height, all of the gain on top
        {2.0f, true, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        cam->widenUpwards = c.upwards;
        const CameraView v = CameraView::of(cam, c.aspect);
        SCOPED_TRACE(testing::Message() << "aspect " << c.aspect << (c.upwards ? " upwards" : " evenly"));
        EXPECT_NEAR(toScreen(v, {0, c.top * 10, 10}).y, 1.0f, 1e-4f) << "top edge";
        EXPECT_NEAR(toScreen(v, {0, -c.bottom * 10, 10}).y, -1.0f, 1e-4f) << "bottom edge";
        const float across = std::max(1.0f, c.aspect * 0.5f * (c.top + c.bottom));
        EXPECT_NEAR(toScreen(v, {across * 10, 0, 10}).x, 1.0f, 1e-4f) << "side edge";
        EXPECT_NEAR(v.fieldOfView, glm::degrees(std::atan(c.top) + std::atan(c.bottom)), 1e-3f);
    }
    // Without a least angle across nothing widens.
    cam->minHorizontalFieldOfView = 0;
    const CameraView v = CameraView::of(cam, 0.5f);
    EXPECT_NEAR(toScreen(v, {0, 10, 10}).y, 1.0f, 1e-4f);
    EXPECT_NEAR(toScreen(v, {5, 0, 10}).x, 1.0f, 1e-4f);
}

} // namespace

namespace {

// A hit's shake moves the drawn view, in the camera's own axes, and never
// the camera's object; it dies away within its time, holds still while the
// game is paused, and a weaker kick does not cut a stronger one short.
TEST_F(CameraViewTest, AShakeMovesTheDrawnViewForAMomentAndNeverTheCamera) {
    Camera* cam = nullptr;
    load([&](engine::Scene& s) {
        cam = &addCamera(s, "Cam", 0, {2, 3, 4});
        cam->transform().localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    });
    engine::CameraShake::stop();
    const glm::vec3 still = CameraView::of(cam, 1.5f).position;
    EXPECT_EQ(still, glm::vec3(2, 3, 4));

    engine::CameraShake::kick(0.2f, 0.4);
    float furthest = 0;
    for (int i = 0; i < 12; ++i) {
        clock->frames(1);
        const glm::vec3 offset = CameraView::of(cam, 1.5f).position - still;
        furthest = std::max(furthest, glm::length(offset));
        EXPECT_LE(glm::length(offset), 0.2f * 1.2f);
        // Turned 90 degrees about Y, the camera's right is the world's -Z:
        // the sideways shake moves the view along Z, not X.
        const glm::vec3 local = glm::inverse(cam->transform().rotation()) * offset;
        EXPECT_NEAR(glm::length(local - engine::CameraShake::offset()), 0.0f, 1e-5f);
    }
    EXPECT_GT(furthest, 0.05f) << "the view shook";
    EXPECT_EQ(cam->transform().position(), glm::vec3(2, 3, 4)) << "the camera's object did not move";

    // A weaker kick while it runs leaves it be.
    engine::CameraShake::kick(0.01f, 5.0);
    EXPECT_FLOAT_EQ(engine::CameraShake::strength(), 0.2f);

    // Paused, it holds still.
    engine::Time::setTimeScale(0.0);
    const glm::vec3 held = CameraView::of(cam, 1.5f).position;
    clock->frames(30);
    EXPECT_EQ(CameraView::of(cam, 1.5f).position, held);
    engine::Time::setTimeScale(1.0);

    clock->frames(30);
    EXPECT_FALSE(engine::CameraShake::shaking());
    EXPECT_EQ(CameraView::of(cam, 1.5f).position, still) << "gone within its time";
    engine::CameraShake::kick(0.02f, 0.3);
    EXPECT_FLOAT_EQ(engine::CameraShake::strength(), 0.02f) << "a new kick after the last one ended";
    engine::CameraShake::stop();
}

} // namespace
