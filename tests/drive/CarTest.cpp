/*
 * Drives real cars on the fixture's flat ground and checks speed, steering, freezing, contacts and
 * triggers. A test spawns a car, which lets it settle for 90 frames, then presses pedals and
 * advances the clock; the car moves only while frames run. Pedals are static state shared by the
 * cars in the scene and stay down until released, so a test that changes direction releases one
 * before pressing the next. EventLog components write contacts and trigger passes into the
 * fixture's journal, where their number and order are checked.
 */
#include "DriveFixture.h"

#include "drive/PedalControl.h"

#include <cmath>

using drive::DriverInput;
using drivetest::DriveFixture;
using drivetest::EventLog;
using Pedal = drive::DriverInput::Pedal;

namespace {

class CarTest : public DriveFixture {};

TEST_F(CarTest, StandsOnItsWheelsAndDrivesStraightAhead) {
    auto& car = spawn(hatch());
    // Read after spawn() has run its settling frames, so the height is the one the springs hold
    // and not the drop height, which is 0.05 above it.
    const glm::vec3 start = where(car);
    EXPECT_NEAR(start.y, hatch().rideHeight(), 0.03f) << "settled on its springs";
    EXPECT_NEAR(car.speedKmh(), 0.0f, 0.05f);

    DriverInput::press(Pedal::Accelerate);
    drive(car, 180);
    const glm::vec3 end = where(car);
    EXPECT_GT(end.z - start.z, 15.0f);
    EXPECT_NEAR(end.x, start.x, 0.05f) << "no steering, no drift";
    EXPECT_GT(car.speedKmh(), hatch().topSpeed * 0.9f);
}

TEST_F(CarTest, TopSpeedHoldsForwardAndInReverseForEveryTuning) {
    for (const auto& tuning : {hatch(), pickup()}) {
        // Starting at z = -150 leaves 350 units ahead before the ground, which spans -200 to 200,
        // runs out. The 900 frames are 15 s of driving.
        auto& car = spawn(tuning, {tuning.name == "Hatch" ? -20.0f : 20.0f, 0, -150});
        DriverInput::press(Pedal::Accelerate);
        const float forward = drive(car, 900);
        DriverInput::release(Pedal::Accelerate);
        EXPECT_LE(forward, tuning.topSpeed + 0.1f) << tuning.name;
        EXPECT_GT(forward, tuning.topSpeed - 0.5f) << tuning.name << " reaches it";

        DriverInput::press(Pedal::Reverse);
        // The car is still rolling forward at top speed, so these two seconds have to cover both
        // the braking and the change of direction. The reverse peak is measured afterwards,
        // because drive() returns the highest absolute speed and would otherwise report the
        // forward one.
        clock->frames(120);
        EXPECT_LT(car.speedKmh(), 0.0f) << tuning.name << " brakes, then reverses";
        const float reverse = drive(car, 900);
        DriverInput::release(Pedal::Reverse);
        EXPECT_LE(reverse, tuning.topSpeed + 0.1f) << tuning.name;
        EXPECT_GT(reverse, tuning.topSpeed - 0.5f) << tuning.name;
        // The pedals act on every car in the scene, so this one goes before the next tuning is
        // spawned, and a frame runs in between.
        engine::destroy(car.object());
        clock->frames(1);
    }
}

TEST_F(CarTest, AWrittenTopSpeedTakesHoldOnTheMove) {
    auto& car = spawn(hatch(), {0, 0, -150});
    DriverInput::press(Pedal::Accelerate);
    drive(car, 600);
    const float top = hatch().topSpeed;
    ASSERT_NEAR(car.speedKmh(), top, 0.5f);

    car.setTopSpeed(top - 12);
    EXPECT_EQ(car.topSpeed(), top - 12);
    clock->frames(60); // reined in at 8 m/s^2: 12 km/h off takes 0.4 s
    // The peak is taken after the full second above, since drive() would otherwise catch the old,
    // higher speed during the slowdown. The check below it makes sure the car holds the new limit
    // and has not slowed further.
    EXPECT_LE(drive(car, 300), top - 12 + 0.1f);
    EXPECT_GT(car.speedKmh(), top - 12 - 0.5f);

    car.setTopSpeed(top + 5); // the reverse-gear bump goes the other way
    EXPECT_GT(drive(car, 600), top + 4.5f);
}

TEST_F(CarTest, TuningsDriveDifferently) {
    auto& light = spawn(hatch(), {-10, 0, -150}, "Hatch");
    auto& heavy = spawn(pickup(), {10, 0, -150}, "Pickup");
    const float light0 = where(light).z, heavy0 = where(heavy).z;
    // One press drives both cars, as they read the same static pedals, so the difference in
    // distance comes from the tunings alone.
    DriverInput::press(Pedal::Accelerate);
    clock->frames(120);
    EXPECT_GT(where(light).z - light0, where(heavy).z - heavy0 + 1.0f) << "the hatch pulls away harder";
    DriverInput::press(Pedal::SteerRight);
    clock->frames(60);
    EXPECT_GT(light.wheelSteerDegrees(), heavy.wheelSteerDegrees()) << "the pickup's wheels turn slower and less";
}

TEST_F(CarTest, SteeringTurnsTowardsRightAndItsLockShrinksWithSpeed) {
    auto& car = spawn(hatch(), {0, 0, -150});
    DriverInput::press(Pedal::SteerRight);
    clock->frames(60);
    EXPECT_NEAR(car.wheelSteerDegrees(), 36.0f, 0.05f) << "full lock at a standstill";
    DriverInput::release(Pedal::SteerRight);
    clock->frames(60);
    EXPECT_EQ(car.wheelSteerDegrees(), 0.0f);

    DriverInput::press(Pedal::Accelerate);
    drive(car, 600);
    DriverInput::press(Pedal::SteerRight);
    // The first frames only begin to turn the wheels; the sideways distance is counted from here
    // on. One second in all is given for the wheels to reach the reduced lock of 36 * 0.45 = 16.2
    // degrees.
    clock->frames(5);
    const float x0 = where(car).x;
    clock->frames(55);
    EXPECT_NEAR(car.wheelSteerDegrees(), 36.0f * 0.45f, 1.5f) << "at top speed only highSpeedSteer of the lock is left";
    EXPECT_GT(where(car).x, x0 + 1.0f) << "turns towards its right (+X)";
    EXPECT_GT(car.transform().forward().x, 0.2f);
}

TEST_F(CarTest, TimeScaleZeroStopsTheCarAndOneThousandthCrawls) {
    auto& car = spawn(hatch(), {0, 0, -150});
    DriverInput::press(Pedal::Accelerate);
    drive(car, 240);
    const float speed = car.speedKmh() / 3.6f;
    ASSERT_GT(speed, hatch().topSpeed / 3.6f * 0.9f);

    engine::Time::setTimeScale(0);
    const glm::vec3 held = where(car);
    clock->frames(600);
    // Exact equality is meant: at scale zero not even a rounding error may creep into the position
    // over 600 frames.
    EXPECT_EQ(where(car), held);

    engine::Time::setTimeScale(0.001);
    clock->frames(6000); // 0.1 s of game time in 100 s of real time
    const float moved = glm::length(where(car) - held);
    // The distance is speed times 0.1 s, give or take a fifth: at 10 m/s the car has to move
    // between 0.8 and 1.2 m. Game time that got lost in such tiny steps would fall below the lower
    // bound.
    EXPECT_GT(moved, speed * 0.1f * 0.8f);
    EXPECT_LT(moved, speed * 0.1f * 1.2f);
}

TEST_F(CarTest, KinematicFreezesTheCarWhereItIsAndReleasesItThere) {
    auto& car = spawn(hatch(), {0, 0, -150});
    auto& rb = *car.body();
    DriverInput::press(Pedal::Accelerate);
    drive(car, 120);
    // Freezing happens at speed with the throttle down, so any force that still reached the body
    // would show in the exact comparisons below.
    rb.setKinematic(true);
    const glm::vec3 frozen = where(car);
    const glm::quat pose = car.transform().rotation();
    clock->frames(180); // throttle still held
    EXPECT_EQ(where(car), frozen);
    EXPECT_EQ(car.transform().rotation(), pose);
    EXPECT_EQ(car.speedKmh(), 0.0f);

    DriverInput::release(Pedal::Accelerate);
    rb.setKinematic(false);
    // The speed from before the freeze is dropped, not restored. The throttle was released first,
    // so nothing else sets the car moving in the two seconds that follow.
    EXPECT_EQ(rb.velocity(), glm::vec3(0.0f));
    clock->frames(120);
    EXPECT_NEAR(where(car).x, frozen.x, 0.05f);
    EXPECT_NEAR(where(car).z, frozen.z, 0.1f) << "released with no speed, it stays put";
    EXPECT_NEAR(where(car).y, frozen.y, 0.1f);

    DriverInput::press(Pedal::Accelerate);
    drive(car, 60);
    EXPECT_GT(car.speedKmh(), 5.0f) << "and drives on";
}

TEST_F(CarTest, DrivingIntoABoxIsOneContactPerTouch) {
    auto& car = spawn(hatch(), {0, 0, 0});
    auto& box = staticBox("Barrier", {0, 0.6f, 12}, {3, 1.2f, 1});
    car.object().add<EventLog>(journal, "car");
    box.add<EventLog>(journal, "barrier");
    DriverInput::press(Pedal::Accelerate);
    clock->frames(180); // hits at about 25 km/h and keeps pushing
    EXPECT_EQ(count("car touches Barrier"), 1);
    EXPECT_EQ(count("barrier touches Car"), 1);
    EXPECT_EQ(journal.size(), 2u) << "the ground under the wheels is never touched";

    DriverInput::release(Pedal::Accelerate);
    DriverInput::press(Pedal::Reverse);
    // Backing off for 45 frames has to part the two bodies; without a gap the next push would
    // still belong to the first touch and the counts would stay at 1.
    clock->frames(45);
    DriverInput::release(Pedal::Reverse);
    DriverInput::press(Pedal::Accelerate);
    clock->frames(240);
    EXPECT_EQ(count("car touches Barrier"), 2);
    EXPECT_EQ(count("barrier touches Car"), 2);
}

TEST_F(CarTest, TriggerPassIsOneEnterAndOneExitAlsoThroughAReEnabledCollider) {
    auto& car = spawn(hatch(), {0, 0, 0});
    auto& gate = trigger("Gate", {0, 1, 15}, {4, 2, 2});
    car.object().add<EventLog>(journal, "car");
    gate.add<EventLog>(journal, "gate");
    auto* collider = gate.get<engine::BoxCollider>();
    // Switched off and on while the car is far away, the collider must neither report anything by
    // itself nor lose its ability to report the pass that follows.
    collider->setEnabled(false);
    clock->frames(5);
    collider->setEnabled(true);

    DriverInput::press(Pedal::Accelerate);
    clock->frames(240);
    EXPECT_EQ(journal, (drivetest::Journal{"gate enters Car", "car enters Gate", "gate leaves Car", "car leaves Gate"}));

    // Back through it after switching it off and on again while away.
    collider->setEnabled(false);
    // No frame runs between the two calls, so the collider goes off and on again within one step.
    // Reversing through it must still give a fresh enter and exit.
    collider->setEnabled(true);
    DriverInput::release(Pedal::Accelerate);
    DriverInput::press(Pedal::Reverse);
    clock->frames(420);
    EXPECT_EQ(count("car enters Gate"), 2);
    EXPECT_EQ(count("car leaves Gate"), 2);
    // Two passes of four entries each, an enter and a leave from both sides.
    EXPECT_EQ(journal.size(), 8u);
}

TEST_F(CarTest, CoinTakenOnEntryIsTakenOnce) {
    // The game's coin switches its own collider off when the car enters.
    struct Coin : engine::Behaviour {
        int* taken;
        void onTriggerEnter(engine::Collider&) override {
            ++*taken;
            object().get<engine::BoxCollider>()->setEnabled(false);
        }
    };
    auto& car = spawn(hatch(), {0, 0, 0});
    int taken = 0;
    // The pointer is set before any frame runs, as onTriggerEnter() writes through it without a
    // check.
    trigger("Coin", {0, 1, 10}, {1, 1, 1}).add<Coin>().taken = &taken;
    car.object().add<EventLog>(journal, "car");
    DriverInput::press(Pedal::Accelerate);
    clock->frames(180);
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(journal, (drivetest::Journal{"car enters Coin"})) << "no exit from a switched-off zone";
}

TEST_F(CarTest, WheelsSpinWithTheRoadAndTheFrontPairSteers) {
    auto& car = spawn(hatch(), {0, 0, -150});
    // The wheels are dereferenced below, so a missing one ends the test.
    for (int i = 0; i < 4; ++i) ASSERT_NE(car.wheel(i), nullptr);
    DriverInput::press(Pedal::Accelerate);
    DriverInput::press(Pedal::SteerLeft);
    clock->frames(30);
    const glm::quat front = car.wheel(0)->transform().localRotation;
    const glm::quat rear = car.wheel(2)->transform().localRotation;
    clock->frames(1);
    // The absolute dot product of two rotations is the cosine of half the angle between them,
    // whichever sign the quaternions carry. Below 0.9999 means the wheel turned by more than about
    // 1.6 degrees in that single frame.
    EXPECT_LT(std::abs(glm::dot(car.wheel(2)->transform().localRotation, rear)), 0.9999f) << "rear wheel spins";
    EXPECT_LT(std::abs(glm::dot(car.wheel(0)->transform().localRotation, front)), 0.9999f) << "front wheel spins";
    // Steered: the front axle points away from X, the rear one does not.
    const glm::vec3 frontAxle = car.wheel(0)->transform().localRotation * glm::vec3(1, 0, 0);
    // Spinning turns a wheel about its own axle and leaves the axle's direction alone, so its z
    // part shows steering only. The 0.3 asked of the front one takes about 17.5 degrees.
    const glm::vec3 rearAxle = car.wheel(2)->transform().localRotation * glm::vec3(1, 0, 0);
    EXPECT_GT(std::abs(frontAxle.z), 0.3f);
    EXPECT_NEAR(rearAxle.z, 0.0f, 1e-4f);
    EXPECT_LT(car.wheelSteerDegrees(), -5.0f) << "left is negative";
}

TEST_F(CarTest, HiddenCarLeavesTheWorldAndDrivesOnWhenShownAgain) {
    auto& car = spawn(hatch(), {0, 0, -150});
    car.object().setActive(false);
    clock->frames(30);
    // Checked while hidden: the body has to be out of the physics world, and setActive(true) has
    // to bring it back in a state that can be driven at once.
    EXPECT_FALSE(car.body()->inWorld());
    car.object().setActive(true);
    DriverInput::press(Pedal::Accelerate);
    clock->frames(120);
    EXPECT_GT(car.speedKmh(), 10.0f);
}

} // namespace
