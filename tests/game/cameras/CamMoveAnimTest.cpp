/*
 * Plays an opening camera flight through a list of waypoints in a small hand-built scene and
 * checks how it hands control back. While the flight runs, the static is_move is true and the skip
 * button shows; at the end the flight object goes off and the controls come on, followed by the
 * follow camera. The tests reach that end by flying the whole path or by skipping through the game
 * manager. Both classes keep static state, so it is reset around each test.
 */
#include "support/EngineFixture.h"

#include "game/cameras/Cam_Move_Anim.h"
#include "engine/render/Camera.h"
#include "engine/core/Scene.h"
#include "engine/time/Time.h"
#include "game/gameplay/GameManager.h"

namespace {

// A gameplay controller with just the three objects the flight hands over,
// and a flight camera at the origin.
class CamMoveAnimTest : public testsupport::EngineFixture {
protected:
    // Statics outlive a scene, so a flag or instance left by an earlier test would otherwise be
    // seen here.
    void SetUp() override {
        EngineFixture::SetUp();
        game::Cam_Move_Anim::resetStatics();
        game::GameManager::resetStatics();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        game::Cam_Move_Anim::resetStatics();
        game::GameManager::resetStatics();
    }
    // The scene builder captures the waypoints and speed by copy, so it does not depend on the
    // caller's arguments staying alive. The pointers it fills in belong to the scene and mean
    // nothing before build has run.
    void build(std::vector<glm::vec3> waypoints, float speed, bool withCamera = true) {
        load([=, this](engine::Scene& s) {
            auto& gmObj = s.create("Controller");
            // A bare controller: only the fields the flight uses are set.
            auto& gm = gmObj.add<game::GameManager>();
            gm.setEnabled(false);
            game::GameManager::instance = &gm;
            skip = &s.create("Skip");
            controls = &s.create("Controls");
            follow = &s.create("Follow");
            // All three start switched off, so finding one active later proves that the flight or
            // the skip turned it on.
            skip->setActive(false);
            controls->setActive(false);
            follow->setActive(false);
            gm.skipBtn = *skip;
            gm._controls = *controls;
            gm.completeCam = *follow;
            flight = &s.create("Flight");
            if (withCamera) flight->add<engine::Camera>();
            mover = &flight->add<game::Cam_Move_Anim>();
            mover->speed = speed;
            for (glm::vec3 p : waypoints) {
                auto& w = s.create("Waypoint");
                w.transform().localPosition = p;
                mover->targets.push_back(w);
            }
        });
    }
    engine::SceneObject *skip = nullptr, *controls = nullptr, *follow = nullptr, *flight = nullptr;
    game::Cam_Move_Anim* mover = nullptr;
};

TEST_F(CamMoveAnimTest, FliesThroughTheWaypointsInGameTimeThenHandsOver) {
    build({{0, 0, 6}, {0, 0, 12}}, 6.0f); // 2 s of flight at 6 units a second
    clock->frames(1);
    EXPECT_TRUE(game::Cam_Move_Anim::is_move);
    EXPECT_TRUE(skip->activeSelf());
    engine::Time::setTimeScale(0.5); // a slower game slows the flight
    // Two real seconds at half speed are one game second, so the camera covers 6 units and is
    // about at the first waypoint. The second waypoint needs one more second at full speed, within
    // the limit of 2 given below.
    clock->runReal(2.0);
    EXPECT_TRUE(game::Cam_Move_Anim::is_move);
    EXPECT_NEAR(flight->transform().position().z, 6.0, 0.2);
    engine::Time::setTimeScale(1);
    ASSERT_TRUE(clock->runUntil([&] { return !game::Cam_Move_Anim::is_move; }, 2.0));
    EXPECT_FALSE(flight->activeSelf());
    EXPECT_FALSE(flight->get<engine::Camera>()->enabled());
    EXPECT_TRUE(controls->activeSelf()) << "controls come back at once";
    EXPECT_FALSE(skip->activeSelf());
    EXPECT_FALSE(follow->activeSelf()) << "the follow camera comes 0.01 s later";
    clock->frames(1);
    EXPECT_TRUE(follow->activeSelf());
}

TEST_F(CamMoveAnimTest, AWaypointAtTheCameraIsPassedOnePerFrame) {
    // The waypoints lie closer together than a frame's travel, yet the index still goes up by just
    // one a frame, so three waypoints take three frames.
    build({{0, 0, 0}, {0, 0, 0.01f}, {0, 0, 0.02f}}, 1.0f);
    clock->frames(1);
    EXPECT_EQ(mover->index, 1);
    clock->frames(1);
    EXPECT_EQ(mover->index, 2);
    clock->frames(1);
    EXPECT_FALSE(game::Cam_Move_Anim::is_move);
}

TEST_F(CamMoveAnimTest, WithNoSpeedOnlyTheSkipButtonEndsTheFlight) {
    build({{0, 0, 10}}, 0.0f);
    clock->runReal(5.0);
    EXPECT_TRUE(game::Cam_Move_Anim::is_move);
    // The skip acts within the call: no frame runs before the checks, and the follow camera is
    // already on, without the short delay of a flight that ends by itself.
    game::GameManager::instance->skipCameraAnimation();
    EXPECT_FALSE(game::Cam_Move_Anim::is_move);
    EXPECT_FALSE(flight->activeSelf());
    EXPECT_TRUE(controls->activeSelf());
    EXPECT_TRUE(follow->activeSelf());
    EXPECT_FALSE(skip->activeSelf());
}

TEST_F(CamMoveAnimTest, AFlightObjectWithoutACameraStillHandsOverAtTheEnd) {
    build({{0, 0, 1}}, 6.0f, false);
    // One unit at 6 units a second takes about 0.17 s, so the flight is well over by now.
    clock->runGame(0.5);
    EXPECT_FALSE(game::Cam_Move_Anim::is_move);
    EXPECT_FALSE(flight->activeSelf());
    EXPECT_TRUE(controls->activeSelf());
    EXPECT_FALSE(skip->activeSelf());
    clock->runGame(0.05);
    EXPECT_TRUE(follow->activeSelf());
}

} // namespace
