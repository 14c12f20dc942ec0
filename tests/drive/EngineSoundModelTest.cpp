// What the car's sound is made from: the engine's revs and gears, the tyre
// squeal, and how hard a real car hits a real wall.

#include "DriveFixture.h"

#include "drive/EngineNote.h"
#include "drive/TyreSqueal.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using drive::EngineNote;
using drive::TyreSqueal;

constexpr float dt = 1.0f / 60;
constexpr float top = 28; // the hatch's top speed

// Runs the note for `seconds` at a fixed state, answering the highest and
// the lowest revs seen and how many shifts there were.
struct Held {
    float highest = 0, lowest = 1e9f;
    int shifts = 0;
};
Held hold(EngineNote& n, EngineNote::Input in, float seconds) {
    Held r;
    in.dt = dt;
    for (int i = 0; i < seconds * 60; ++i) {
        n.update(in);
        r.highest = std::max(r.highest, n.rpm());
        r.lowest = std::min(r.lowest, n.rpm());
        r.shifts += n.shifted();
    }
    return r;
}

TEST(EngineNote, IdlesAtRestAndRevsWithThePedalBeforeTheCarMoves) {
    EngineNote n;
    hold(n, {.speedKmh = 0, .topSpeedKmh = top}, 1);
    EXPECT_FLOAT_EQ(n.rpm(), EngineNote::idleRpm);
    EXPECT_FLOAT_EQ(n.pitch(), 1);
    const float idleLoudness = n.loudness();
    EXPECT_NEAR(idleLoudness, 0.35f, 0.01f);

    hold(n, {.speedKmh = 0, .topSpeedKmh = top, .throttle = 1}, 0.4f);
    EXPECT_GT(n.rpm(), EngineNote::idleRpm + 600) << "a pedal pressed at a standstill revs the engine";
    EXPECT_GT(n.load(), 0.95f);
    EXPECT_GT(n.loudness(), idleLoudness + 0.3f);

    // The brake held with the pedal is no load; letting go falls back to idle.
    hold(n, {.speedKmh = 0, .topSpeedKmh = top, .throttle = 1, .brake = 1}, 0.5f);
    EXPECT_LT(n.load(), 0.05f);
    hold(n, {.speedKmh = 0, .topSpeedKmh = top}, 1);
    EXPECT_FLOAT_EQ(n.rpm(), EngineNote::idleRpm);
    EXPECT_NEAR(n.loudness(), idleLoudness, 0.01f);
}

// Speed rising steadily to the top and falling back: two shifts up, each a
// drop in the revs, and two down at lower speeds than the way up.
TEST(EngineNote, ShiftsUpWithADropInTheRevsAndDownLaterOnTheWayBack) {
    EngineNote n;
    std::vector<float> upShiftsAt, downShiftsAt, drops;
    float speed = 0;
    for (int i = 0; i < 8 * 60; ++i) { // 0 to 28 km/h in 8 s
        speed = top * static_cast<float>(i) / (8 * 60);
        const float before = n.rpm();
        const int gear = n.gear();
        n.update({dt, speed, top, 1, 0, false, true});
        if (n.shifted()) {
            EXPECT_GT(n.gear(), gear);
            upShiftsAt.push_back(speed);
            // The revs a tenth of a second on, at the same speed.
            EngineNote after = n;
            for (int k = 0; k < 6; ++k) after.update({dt, speed, top, 1, 0, false, true});
            drops.push_back(1 - after.rpm() / before);
        }
    }
    EXPECT_EQ(n.gear(), EngineNote::forwardGears);
    EXPECT_NEAR(n.rpm(), EngineNote::shiftRpm, 100) << "the top gear reaches its revs at the top speed";
    ASSERT_EQ(upShiftsAt.size(), 2u);
    EXPECT_NEAR(upShiftsAt[0], 0.36f * top, 0.2f);
    EXPECT_NEAR(upShiftsAt[1], 0.68f * top, 0.2f);
    for (float d : drops) EXPECT_GT(d, 0.25f) << "an up-shift is heard as the revs falling";

    for (int i = 8 * 60; i >= 0; --i) {
        speed = top * static_cast<float>(i) / (8 * 60);
        const int gear = n.gear();
        n.update({dt, speed, top, 0, 0, false, true});
        if (n.shifted()) {
            EXPECT_LT(n.gear(), gear);
            downShiftsAt.push_back(speed);
        }
    }
    ASSERT_EQ(downShiftsAt.size(), 2u);
    EXPECT_LT(downShiftsAt[0], upShiftsAt[1] - 1) << "no hunting between two gears at one speed";
    EXPECT_LT(downShiftsAt[1], upShiftsAt[0] - 1);
    EXPECT_EQ(n.gear(), 1);
}

TEST(EngineNote, HoveringAtAShiftPointShiftsOnce) {
    EngineNote n;
    hold(n, {.speedKmh = 0.3f * top, .topSpeedKmh = top, .throttle = 1}, 1);
    int shifts = 0;
    for (int i = 0; i < 300; ++i) { // speed wobbling around the first shift point
        n.update({dt, top * (0.36f + 0.03f * std::sin(i * 0.3f)), top, 1, 0, false, true});
        shifts += n.shifted();
    }
    EXPECT_EQ(shifts, 1);
}

TEST(EngineNote, ReverseHasOneGearAndTheNegativePedalIsItsLoad) {
    EngineNote n;
    hold(n, {.speedKmh = 20, .topSpeedKmh = top, .throttle = 1}, 1);
    ASSERT_GT(n.gear(), 1);
    const Held r = hold(n, {.speedKmh = -20, .topSpeedKmh = top + 5, .throttle = -1, .reverse = true}, 1);
    EXPECT_EQ(n.gear(), -1);
    EXPECT_EQ(r.shifts, 0) << "choosing R on the selector is not the gearbox shifting";
    EXPECT_GT(n.load(), 0.95f);
    EXPECT_GT(n.rpm(), 1500);
    // A forward pedal in R is the brake, not a load.
    hold(n, {.speedKmh = -5, .topSpeedKmh = top + 5, .throttle = 1, .reverse = true}, 0.5f);
    EXPECT_LT(n.load(), 0.05f);
}

TEST(EngineNote, OnceTheLevelIsOverItOnlyIdles) {
    EngineNote n;
    hold(n, {.speedKmh = 15, .topSpeedKmh = top, .throttle = 1}, 1);
    const Held r = hold(n, {.speedKmh = 0, .topSpeedKmh = top, .throttle = 1, .running = false}, 1);
    EXPECT_FLOAT_EQ(n.rpm(), EngineNote::idleRpm);
    EXPECT_LT(n.load(), 0.01f);
    EXPECT_EQ(r.shifts, 0) << "gears falling back after the park make no tick";
}

TEST(TyreSqueal, SquealsOnHardCornersAndHardBrakingAtSpeedOnly) {
    struct Case {
        const char* what;
        TyreSqueal::Input in;
        bool squeals;
    };
    const Case cases[] = {
        {"cruising straight", {.speedKmh = 28}, false},
        {"a gentle curve", {.speedKmh = 28, .sidewaysPull = 2.5f}, false},
        {"full lock at top speed", {.speedKmh = 28, .sidewaysPull = 7}, true},
        {"full lock at parking pace", {.speedKmh = 6, .sidewaysPull = 5}, false},
        {"full lock backwards at speed", {.speedKmh = -25, .sidewaysPull = -7}, true},
        {"braking hard from speed", {.speedKmh = 25, .braking = 1}, true},
        {"braking hard at a crawl", {.speedKmh = 8, .braking = 1}, false},
        {"braking lightly from speed", {.speedKmh = 25, .braking = 0.4f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyreSqueal t;
        TyreSqueal::Input in = c.in;
        in.dt = dt;
        for (int i = 0; i < 30; ++i) t.update(in);
        if (c.squeals) {
            EXPECT_GT(t.level(), 0.5f);
            EXPECT_GT(t.pitch(), 1.0f);
        } else {
            EXPECT_LT(t.level(), 0.02f);
        }
    }
}

TEST(TyreSqueal, AOneFrameTwitchIsNoSquealAndASquealDiesAway) {
    TyreSqueal t;
    t.update({dt, 28, 7, 0});
    EXPECT_LT(t.level(), 0.2f);
    for (int i = 0; i < 30; ++i) t.update({dt, 28, 7, 0});
    ASSERT_GT(t.level(), 0.9f);
    for (int i = 0; i < 6; ++i) t.update({dt, 28, 0, 0});
    EXPECT_GT(t.level(), 0.3f) << "cut off at once";
    for (int i = 0; i < 60; ++i) t.update({dt, 28, 0, 0});
    EXPECT_LT(t.level(), 0.02f);
}

// A real car driven into a real wall: at the contact the car reads how hard
// it hit, close to the speed it met the wall at.
class ImpactProbe : public engine::Behaviour {
public:
    explicit ImpactProbe(std::vector<float>& seen) : seen_(seen) {}
    void onContactEnter(engine::SceneObject&) override { seen_.push_back(object().get<drive::Car>()->impactKmh()); }

private:
    std::vector<float>& seen_;
};

class CarImpact : public drivetest::DriveFixture, public ::testing::WithParamInterface<float> {};

TEST_P(CarImpact, AContactReadsTheSpeedTheCarHitAt) {
    const float speed = GetParam();
    drive::Car& car = spawn(hatch());
    std::vector<float> impacts;
    car.object().add<ImpactProbe>(impacts);
    // Up to speed on a long run-up, then into a wall across the road.
    staticBox("Wall", {0, 0.75f, 20}, {6, 1.5f, 0.5f});
    car.setTopSpeed(speed);
    car.overrideControls(drive::DriveControls{1, 0, 0});
    float rolling = 0;
    for (int i = 0; i < 1200 && impacts.empty(); ++i) {
        clock->frames(1);
        if (impacts.empty() && std::abs(car.speedKmh() - speed) < 0.5f) rolling = std::max(rolling, car.impactKmh());
    }
    ASSERT_FALSE(impacts.empty()) << "the car never reached the wall";
    EXPECT_GT(impacts.front(), 0.6f * speed);
    EXPECT_LT(impacts.front(), 1.3f * speed);
    EXPECT_LT(rolling, 1.0f) << "driving along a flat road reads as a hit";
}

INSTANTIATE_TEST_SUITE_P(Speeds, CarImpact, ::testing::Values(6.0f, 14.0f, 24.0f));

} // namespace
