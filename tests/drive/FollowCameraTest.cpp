/*
 * Checks where the follow camera stands and which way it looks, for a still target, a driving car
 * and each of its views. The tests build a target, hang a camera on it, set height, distance,
 * pitch or view, step the clock and compare the camera's transform with offsets worked out by
 * hand. The rule behind them is when the camera jumps and when it glides: it jumps on its first
 * frame, when shown again and on return to the follow view, but glides when height or distance
 * change while it is following.
 */
#include "DriveFixture.h"

#include "drive/CarViewPoints.h"
#include "drive/FollowCamera.h"
#include "drive/PedalControl.h"

#include <cmath>

using drivetest::DriveFixture;
using Camera = platform::VehicleController::FollowCamera;

namespace {

class FollowCameraTest : public DriveFixture {
protected:
    // The target is set before any frame runs, and so are settings a test makes right after this
    // call; the first frame then puts the camera in its place without a glide.
    engine::SceneObject& camera(engine::SceneObject& target) {
        auto& o = scene().create("Camera");
        o.add<drive::FollowCamera>().setTarget(&target);
        return o;
    }
    // Compares the length of the difference, so the tolerance covers all three axes together.
    static void expectNear(glm::vec3 a, glm::vec3 b, float tolerance, const std::string& what) {
        EXPECT_LT(glm::length(a - b), tolerance) << what << ": (" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                                 << b.x << ", " << b.y << ", " << b.z << ")";
    }
};

TEST_F(FollowCameraTest, PlacementForTheDriveAndReverseViews) {
    // Positive pitch looks down, so a level view along +Z becomes (0, -s, c), about (0, -0.59,
    // 0.81) at 36 degrees.
    const float s = std::sin(glm::radians(36.0f)), c = std::cos(glm::radians(36.0f));
    struct Row {
        float height, distance, yaw;
        glm::vec3 offset, forward;
    };
    // A negative distance puts the camera in front and also turns its view round. At a yaw of 90
    // the car's forward is +X, so "4.5 behind" moves from z = -4.5 to x = -4.5.
    const Row rows[] = {
        // Drive view: behind and above, looking along the car.
        {2.8f, 4.5f, 0, {0, 2.8f, -4.5f}, {0, -s, c}},
        // Reverse view: ahead of the car, looking back at it.
        {5.0f, -6.0f, 0, {0, 5.0f, 6.0f}, {0, -s, -c}},
        // The same with the car turned to face +X.
        {2.8f, 4.5f, 90, {-4.5f, 2.8f, 0}, {c, -s, 0}},
        {5.0f, -6.0f, 90, {6.0f, 5.0f, 0}, {-c, -s, 0}},
    };
    for (const Row& r : rows) {
        auto& target = scene().create("Target");
        target.transform().localPosition = {3, 0.5f, 7};
        target.transform().setLocalEulerDegrees({0, r.yaw, 0});
        auto& cam = camera(target);
        Camera& follow = *cam.get<Camera>(); // as the game reaches it
        follow.setHeight(r.height);
        follow.setDistance(r.distance);
        follow.setPitch(36);
        clock->frames(1);
        const std::string row = std::to_string(r.height) + "/" + std::to_string(r.distance) + "/" + std::to_string(r.yaw);
        expectNear(cam.transform().position(), glm::vec3(3, 0.5f, 7) + r.offset, 1e-4f, row + " position");
        // The view follows the set pitch and is not aimed at the target: from 2.8 up and 4.5 back,
        // aiming at its origin would need about 32 degrees, not 36.
        expectNear(cam.transform().forward(), r.forward, 1e-4f, row + " view");
        expectNear(cam.transform().up() * glm::vec3(1, 0, 1), glm::vec3(0), 1.0f, row + " no roll");
        // Yaw and pitch leave the right axis level, while a slight roll would lift or lower it;
        // this is the strict test for roll.
        EXPECT_NEAR(cam.transform().right().y, 0.0f, 1e-5f) << row << " no roll";
        // The next row needs a new camera, since one already placed would glide to the new
        // settings and be far off after a single frame.
        engine::destroy(cam);
        engine::destroy(target);
        clock->frames(1);
    }
}

TEST_F(FollowCameraTest, ANewViewIsReachedSmoothlyInRealTimeEvenWhenTheGameStands) {
    auto& target = scene().create("Target");
    auto& cam = camera(target);
    Camera& follow = *cam.get<Camera>();
    clock->frames(1);
    expectNear(cam.transform().position(), {0, 2.8f, -4.5f}, 1e-4f, "start-up view");

    engine::Time::setTimeScale(0); // the pause panel may change the view
    follow.setHeight(5);
    follow.setDistance(-6);
    // Game time stands still here, so movement in this frame can only come from real time.
    clock->frames(1);
    const glm::vec3 step = cam.transform().position();
    // Start and goal are about 10.7 apart. One frame must cover more than 0.05 of that and still
    // leave more than 5.
    EXPECT_GT(glm::length(step - glm::vec3(0, 2.8f, -4.5f)), 0.05f) << "moving";
    EXPECT_GT(glm::length(step - glm::vec3(0, 5, 6)), 5.0f) << "not jumping";
    clock->runReal(2.0);
    expectNear(cam.transform().position(), {0, 5, 6}, 0.01f, "arrived");
    // The forward z has changed sign: the camera has turned round on the way and now looks back at
    // the target.
    EXPECT_NEAR(cam.transform().forward().z, -std::cos(glm::radians(36.0f)), 1e-3f);
}

TEST_F(FollowCameraTest, FollowsADrivingCarAndJumpsWhenShownAgain) {
    auto& car = spawn(hatch(), {0, 0, -150});
    auto& cam = camera(car.object());
    clock->frames(1);
    drive::DriverInput::press(drive::DriverInput::Pedal::Accelerate);
    drive::DriverInput::press(drive::DriverInput::Pedal::SteerRight);
    // Four seconds of full throttle and full right lock, so the camera has to chase a place that
    // moves and turns at once.
    clock->frames(240);
    auto* follow = cam.get<drive::FollowCamera>();
    // A car circling at speed: the camera trails its place but stays close.
    EXPECT_LT(glm::length(cam.transform().position() - follow->desiredPosition()), 3.0f);
    const glm::vec3 behind = car.transform().position() - cam.transform().position();
    EXPECT_GT(glm::length(glm::vec2(behind.x, behind.z)), 2.0f);

    // The car drives on for a second while the camera is off. A glide from the old place could not
    // meet the tight tolerance one frame after it is shown again.
    cam.setActive(false);
    clock->frames(60);
    cam.setActive(true);
    clock->frames(1);
    expectNear(cam.transform().position(), follow->desiredPosition(), 1e-3f, "jumped to its place");
}

TEST_F(FollowCameraTest, CarAndCameraAreReachedThroughThePlatformInterface) {
    auto& car = spawn(hatch());
    auto* controller = car.object().get<platform::VehicleController>();
    ASSERT_EQ(controller, &car);
    EXPECT_EQ(controller->topSpeed(), hatch().topSpeed);
    controller->setTopSpeed(controller->topSpeed() + 5);
    // hatch() loads the tuning afresh, so it still gives the file's value, and the change made
    // through the interface shows only on this car.
    EXPECT_EQ(car.topSpeed(), hatch().topSpeed + 5);
    auto& cam = camera(car.object());
    auto* follow = cam.get<Camera>();
    ASSERT_NE(follow, nullptr);
    EXPECT_EQ(follow->target(), &car.object());
    // These are the start-up values that other tests here count on, for instance when they expect
    // the camera at (0, 2.8, -4.5).
    EXPECT_EQ(follow->height(), 2.8f);
    EXPECT_EQ(follow->distance(), 4.5f);
    EXPECT_EQ(follow->pitch(), 36.0f);
}

TEST_F(FollowCameraTest, WithoutATargetItStaysPut) {
    auto& target = scene().create("Target");
    auto& cam = camera(target);
    clock->frames(1);
    // Taken after a frame has placed the camera. The later comparison is exact, so neither drift
    // nor a jump to the origin would pass once the target is gone.
    const glm::vec3 at = cam.transform().position();
    engine::destroy(target);
    clock->frames(30);
    EXPECT_EQ(cam.transform().position(), at);
    EXPECT_EQ(cam.get<Camera>()->target(), nullptr);
}

// On a car that says where its pivot and driver's eyes are: the follow view
// counts its height from the pivot; top-down looks straight down from high
// over the car with its nose up the screen; the driver's seat looks ahead
// from the eyes, tilted to the bonnet. Both turn with the car.
TEST_F(FollowCameraTest, PlacementOfEachViewOnACarThatNamesItsViewPoints) {
    using View = drive::FollowCamera::View;
    const float s36 = std::sin(glm::radians(36.0f)), c36 = std::cos(glm::radians(36.0f));
    const float s8 = std::sin(glm::radians(8.0f)), c8 = std::cos(glm::radians(8.0f));
    struct Row {
        View view;
        float yaw;
        glm::vec3 offset, forward, up;
    };
    // Offsets are given in the car's own axes and turn with it: the eyes at 0.2 right and 0.7
    // ahead land at (0.7, 0.9, -0.2) for a yaw of 90. In the follow view the height is the pivot's
    // 1.1 plus 2.8, so 3.9.
    const Row rows[] = {
        {View::Follow, 0, {0, 1.1f + 2.8f, -4.5f}, {0, -s36, c36}, {0, c36, s36}},
        {View::Follow, 90, {-4.5f, 1.1f + 2.8f, 0}, {c36, -s36, 0}, {s36, c36, 0}},
        {View::TopDown, 0, {0, 13, 1.5f}, {0, -1, 0}, {0, 0, 1}},
        {View::TopDown, 90, {1.5f, 13, 0}, {0, -1, 0}, {1, 0, 0}},
        {View::Driver, 0, {0.2f, 0.9f, 0.7f}, {0, -s8, c8}, {0, c8, s8}},
        {View::Driver, 90, {0.7f, 0.9f, -0.2f}, {c8, -s8, 0}, {s8, c8, 0}},
    };
    for (const Row& r : rows) {
        auto& target = scene().create("Target");
        target.transform().localPosition = {3, 0.5f, 7};
        target.transform().setLocalEulerDegrees({0, r.yaw, 0});
        auto& points = target.add<drive::CarViewPoints>();
        points.pivotHeight = 1.1f;
        points.driverEye = {0.2f, 0.9f, 0.7f};
        points.driverPitch = 8;
        auto& cam = camera(target);
        cam.get<drive::FollowCamera>()->setView(r.view);
        clock->frames(1);
        const std::string row = std::to_string(static_cast<int>(r.view)) + "/" + std::to_string(r.yaw);
        expectNear(cam.transform().position(), glm::vec3(3, 0.5f, 7) + r.offset, 1e-4f, row + " position");
        expectNear(cam.transform().forward(), r.forward, 1e-4f, row + " view");
        // Looking straight down, the forward axis is (0, -1, 0) whatever the yaw; only the up axis
        // shows that the picture turns with the car.
        expectNear(cam.transform().up(), r.up, 1e-4f, row + " up the screen");
        engine::destroy(cam);
        engine::destroy(target);
        clock->frames(1);
    }
}

// The game goes on setting the follow view (gears, the camera button) while
// an added view draws: nothing moves until the follow view is chosen again,
// which jumps straight to the place the game last set.
TEST_F(FollowCameraTest, TheAddedViewsIgnoreTheFollowSettingsAndKeepThem) {
    using View = drive::FollowCamera::View;
    auto& target = scene().create("Target");
    auto& cam = camera(target);
    auto& follow = *cam.get<drive::FollowCamera>();
    clock->frames(1);
    // Each pass puts the follow settings back, so the second view starts from the same values as
    // the first.
    for (View v : {View::TopDown, View::Driver}) {
        follow.setView(v);
        clock->frames(1);
        const glm::vec3 at = cam.transform().position();
        const glm::quat turned = cam.transform().rotation();
        follow.setHeight(7);
        follow.setDistance(-6);
        follow.setPitch(50);
        clock->frames(30);
        // The target stands still, so the camera must not move at all in half a second, even with
        // height, distance and pitch all changed.
        EXPECT_EQ(cam.transform().position(), at);
        EXPECT_EQ(cam.transform().rotation(), turned);
        follow.setHeight(2.8f);
        follow.setDistance(4.5f);
        follow.setPitch(36);
    }
    follow.setHeight(5);
    follow.setDistance(-6);
    // Height and distance were set while the driver view was drawing. They must have been kept,
    // and a single frame must reach them, where the same change made in the follow view would
    // glide.
    follow.setView(View::Follow);
    clock->frames(1);
    expectNear(cam.transform().position(), {0, 5, 6}, 1e-4f, "back in the follow view at once");
    EXPECT_EQ(follow.height(), 5.0f);
}

} // namespace
