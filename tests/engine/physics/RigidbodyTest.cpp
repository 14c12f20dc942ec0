/*
 * Sets bodies up by hand, runs the engine for a counted number of frames and reads transforms,
 * velocities or ray and box queries back. A step lasts 1/60 s and a frame of the test clock brings
 * one step at time scale 1, so frame counts stand for durations: 60 frames are one second of
 * movement. The expected numbers follow from that step length and the sizes of the boxes. A change
 * made through a transform, collider or rigidbody is mostly judged after further frames, since it
 * is the step that acts on it.
 */
#include "PhysicsFixture.h"

#include "engine/anim/Animation.h"
#include "engine/physics/RaycastHit.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

using physicstest::PhysicsFixture;

namespace {

class RigidbodyTest : public PhysicsFixture {};

// A post 2 m tall whose origin is at its foot, let go leaning 25 degrees:
// weighed at the foot it rights itself, weighed at its middle it falls.
// Either way its object keeps its origin at the foot.
TEST_F(RigidbodyTest, TheCentreOfMassDecidesWhetherALeaningPostFallsOrRightsItself) {
    staticBox("Floor", {0, -0.5f, 0}, {20, 1, 20});
    struct Case {
        float centre;
        bool falls;
    };
    float x = -6;
    // x grows before it is used, so the posts stand at -3, 0 and 3. The turn about z leans them
    // towards -x, and the one that falls, at 3, is 2 m long and stops short of its neighbour at 0.
    for (const Case& c : {Case{0.0f, false}, Case{0.1f, false}, Case{1.0f, true}}) {
        auto& post = scene().create("Post");
        post.transform().localPosition = {x += 3, 0.05f, 0};
        post.transform().localRotation = glm::angleAxis(glm::radians(25.0f), glm::vec3(0, 0, 1));
        post.add<engine::BoxCollider>(glm::vec3(0.6f, 2.0f, 0.6f), glm::vec3(0, 1, 0));
        auto& rb = post.add<engine::Rigidbody>(5.0f);
        // The post tips over its lower foot edge, about 0.3 * cos 25 = 0.27 m to the side of the
        // origin. A centre 1 m up hangs 1 * sin 25 = 0.42 m out, beyond that edge, so it falls. A
        // centre 0.1 m up is only 0.04 m out, so it swings back.
        rb.setCentreOfMass({0, c.centre, 0});
        clock->frames(240);
        const glm::vec3 up = post.transform().rotation() * glm::vec3(0, 1, 0);
        // Rounding can leave up.y a hair above 1, where acos gives NaN; the clamp keeps an upright
        // post at 0 degrees.
        const float lean = glm::degrees(std::acos(std::clamp(up.y, -1.0f, 1.0f)));
        if (c.falls) EXPECT_GT(lean, 80.0f) << "weighed at " << c.centre;
        else EXPECT_LT(lean, 3.0f) << "weighed at " << c.centre;
        // The origin stays where the object has it: on the floor at its
        // foot's edge, never lifted to the centre of mass.
        EXPECT_LT(post.transform().position().y, 0.35f) << "weighed at " << c.centre;
        EXPECT_NEAR(glm::length(rb.velocity()), 0.0f, 0.05f) << "at rest, weighed at " << c.centre;
    }
}

TEST_F(RigidbodyTest, MovingTheCentreOfMassLeavesTheObjectWhereItIs) {
    auto& rb = glider("Glider", {1, 5, 2}, {0, 0, 0});
    clock->frames(2);
    rb.setCentreOfMass({0, 0.4f, 0});
    clock->frames(30);
    EXPECT_NEAR(glm::distance(rb.transform().position(), glm::vec3(1, 5, 2)), 0.0f, 1e-4f);
    // It spins about its new centre: the origin circles it.
    rb.setAngularVelocity({0, 0, 2});
    // Half a second at 2 rad/s turns it by about 1 radian. The origin, 0.4 m from the centre, then
    // lies about 2 * 0.4 * sin 0.5 = 0.38 m from where it began, while the centre stays at height
    // 5 + 0.4.
    clock->frames(30);
    const glm::vec3 centre = rb.transform().position() + rb.transform().rotation() * glm::vec3(0, 0.4f, 0);
    EXPECT_NEAR(glm::distance(centre, glm::vec3(1, 5.4f, 2)), 0.0f, 1e-3f);
    EXPECT_GT(glm::distance(rb.transform().position(), glm::vec3(1, 5, 2)), 0.2f);
}

TEST_F(RigidbodyTest, VelocityBeforeStepIsWhatTheBodyBroughtIntoAWall) {
    staticBox("Wall", {3, 0, 0}, {1, 4, 4});
    auto& rb = glider("Glider", {0, 0, 0}, {6, 0, 0});
    float before = 0;
    // The faces start 2 m apart (0.5 to 2.5), which takes about 20 frames at 6 m/s; the limit of
    // 60 only ends the loop if the wall fails to stop it. before is taken ahead of each frame, so
    // it ends up as the speed going into the step that hit.
    for (int i = 0; i < 60 && rb.velocity().x > 1.0f; ++i) {
        before = rb.velocity().x;
        clock->frames(1);
    }
    ASSERT_LT(rb.velocity().x, 1.0f) << "the wall stopped it";
    EXPECT_NEAR(rb.velocityBeforeStep().x, before, 1e-4f) << "the step it met the wall began at full speed";
}

TEST_F(RigidbodyTest, DragSlowsEveryStepByOneOverOnePlusDragTimesStep) {
    for (float drag : {0.0f, 0.25f, 0.51f, 2.0f, 6.5f, 100.0f}) {
        auto& rb = glider("Glider" + std::to_string(drag), {0, 10, 0}, {10, 0, 0});
        rb.setDrag(drag);
        clock->frames(90);
        // Dividing by 1 + drag * step keeps the speed positive however large the drag. At drag 100
        // each step keeps 1 / (1 + 100/60) = 0.375 of it, where multiplying by 1 - 100/60 would
        // turn the body round.
        const double expected = 10.0 * std::pow(1.0 / (1.0 + drag / 60.0), 90);
        EXPECT_NEAR(rb.velocity().x, expected, 1e-4 * 10) << "drag " << drag;
        // The next glider starts from the same point, so this one is removed and a frame is run
        // before it is placed.
        engine::destroy(rb.object());
        clock->frames(1);
    }
}

TEST_F(RigidbodyTest, DragChangedDuringFlightAppliesFromTheNextStep) {
    auto& rb = glider("Glider", {0, 10, 0}, {8, 0, 0});
    clock->frames(30);
    EXPECT_NEAR(rb.velocity().x, 8.0, 1e-5);
    rb.setDrag(2.0f);
    clock->frames(30);
    // Only the 30 frames after the change count: 8 * (1 / 1.0333)^30 is about 2.99. Drag applied
    // to the earlier flight as well would give a lower speed.
    EXPECT_NEAR(rb.velocity().x, 8.0 * std::pow(1.0 / (1.0 + 2.0 / 60.0), 30), 1e-4);
}

TEST_F(RigidbodyTest, StepsFollowGameTimeNotFrames) {
    struct Case {
        double scale;
        int frames;
        std::uint64_t steps;
    };
    // 0.001 runs one step per thousand frames; a stall of many steps is capped.
    for (const Case& c : {Case{1.0, 60, 60}, Case{0.5, 60, 30}, Case{0.0, 600, 0}, Case{0.001, 3000, 3}}) {
        engine::Time::setTimeScale(c.scale);
        const auto before = physics().stepCount();
        clock->frames(c.frames);
        EXPECT_EQ(physics().stepCount() - before, c.steps) << "time scale " << c.scale;
    }
    engine::Time::setTimeScale(1.0);
    const auto before = physics().stepCount();
    // One second in a single frame is worth 60 steps at scale 1, but no more than maxStepsPerFrame
    // may run.
    engine->frame(1.0);
    EXPECT_EQ(physics().stepCount() - before, static_cast<std::uint64_t>(physics().maxStepsPerFrame()));
}

TEST_F(RigidbodyTest, TimeScaleZeroHoldsAMovingBodyAndOneThousandthCrawls) {
    auto& rb = glider("Glider", {0, 10, 0}, {6, 0, 0});
    clock->frames(1);
    engine::Time::setTimeScale(0.0);
    const float x0 = rb.transform().position().x;
    clock->frames(600);
    // Compared exactly: with no game time passing, not even a rounding error may move the body.
    EXPECT_EQ(rb.transform().position().x, x0);
    engine::Time::setTimeScale(0.001);
    clock->frames(6000); // 0.1 s of game time
    // 6000 frames at a thousandth speed are 6 steps, and 6 m/s over 0.1 s gives 0.6 m.
    EXPECT_NEAR(rb.transform().position().x - x0, 0.6f, 1e-3f);
}

TEST_F(RigidbodyTest, KinematicFreezesWhereItIsAndReleasesWithZeroVelocity) {
    auto& o = body("Crate", {0, 20, 0}, glm::vec3(1.0f));
    auto& rb = *o.get<engine::Rigidbody>();
    rb.setVelocity({3, 0, 0});
    clock->frames(30);
    // Half a second of falling gives about -4.9 m/s, so there is real speed to lose when the body
    // turns kinematic.
    ASSERT_LT(rb.velocity().y, -2.0f);
    rb.setKinematic(true);
    const glm::vec3 frozen = o.transform().position();
    clock->frames(120);
    EXPECT_EQ(o.transform().position(), frozen);
    EXPECT_EQ(rb.velocity(), glm::vec3(0.0f));
    rb.setVelocity({5, 5, 5});
    EXPECT_EQ(rb.velocity(), glm::vec3(0.0f)) << "a kinematic body takes no velocity";

    rb.setKinematic(false);
    EXPECT_EQ(rb.velocity(), glm::vec3(0.0f));
    clock->frames(1);
    const glm::vec3 released = o.transform().position();
    EXPECT_NEAR(released.x, frozen.x, 1e-5f);
    // The first step from rest adds 9.81/60 m/s and moves by that speed for 1/60 s, about 0.0027
    // m. Had the old fall speed survived, the drop would be some 0.08 m, far outside the
    // tolerance.
    EXPECT_NEAR(released.y, frozen.y - 9.81f / 3600.0f, 1e-3f) << "falls again from where it was held";
}

TEST_F(RigidbodyTest, KinematicBodyFollowsItsObjectAndPushesDynamicBodies) {
    auto& pusher = body("Pusher", {0, 0.5f, 0}, {1, 1, 1});
    pusher.get<engine::Rigidbody>()->setKinematic(true);
    staticBox("Ground", {0, -0.5f, 0}, {40, 1, 40});
    auto& crate = body("Crate", {2, 0.5f, 0}, {1, 1, 1});
    clock->frames(30);
    // The pusher goes 60 * 0.05 = 3 m. It meets the crate after 1 m, and with half a metre of each
    // box between the centres the crate should end near x = 4; the limit of 3.4 leaves room for
    // some overlap.
    for (int i = 0; i < 60; ++i) {
        pusher.transform().localPosition.x += 0.05f;
        clock->frames(1);
    }
    EXPECT_NEAR(pusher.transform().position().x, 3.0f, 1e-5f);
    EXPECT_GT(crate.transform().position().x, 3.4f) << "the crate was shoved ahead";
}

TEST_F(RigidbodyTest, FreezeRotationKeepsTheBodyUpright) {
    auto& ramp = scene().create("Ramp");
    ramp.transform().setLocalEulerDegrees({0, 0, 25}); // placed before its collider wakes: statics are read once
    ramp.add<engine::BoxCollider>(glm::vec3(10, 1, 10));
    auto& free = body("Free", {-1.5f, 3, 0}, {1, 1, 1});
    auto& locked = body("Locked", {1.5f, 3, 0}, {1, 1, 1});
    locked.get<engine::Rigidbody>()->setFreezeRotation(true);
    locked.get<engine::Rigidbody>()->setAngularVelocity({0, 0, 4});
    clock->frames(120);
    // A quaternion and its negative are the same turn, hence the abs. The dot is the cosine of
    // half the angle, so below 0.999 means the free box has turned by more than about 5 degrees.
    EXPECT_NEAR(std::abs(glm::dot(locked.transform().rotation(), glm::quat(1, 0, 0, 0))), 1.0f, 1e-5f);
    EXPECT_LT(std::abs(glm::dot(free.transform().rotation(), glm::quat(1, 0, 0, 0))), 0.999f);
}

TEST_F(RigidbodyTest, MovingADynamicBodyByCodeTeleportsIt) {
    auto& rb = glider("Glider", {0, 10, 0}, {1, 0, 0});
    clock->frames(10);
    rb.transform().localPosition = {50, 10, 0};
    clock->frames(1);
    // The new place is taken over before the step, which then adds one step of travel at 1 m/s.
    // The jump itself must not be read as speed.
    EXPECT_NEAR(rb.transform().position().x, 50.0f + 1.0f / 60.0f, 1e-4f);
    EXPECT_NEAR(rb.velocity().x, 1.0f, 1e-5f) << "velocity survives a teleport";
}

TEST_F(RigidbodyTest, DisabledOrHiddenFloorLetsBodiesFallThroughAndComesBack) {
    auto& floor = staticBox("Floor", {0, 0, 0}, {10, 1, 10});
    auto& crate = body("Crate", {0, 3, 0}, {1, 1, 1});
    floor.get<engine::BoxCollider>()->setEnabled(false);
    clock->frames(60);
    EXPECT_LT(crate.transform().position().y, 0.0f) << "fell through the disabled floor";

    floor.get<engine::BoxCollider>()->setEnabled(true);
    crate.transform().localPosition = {0, 3, 0};
    // The crate fell for a second, so its speed is cleared along with its place; otherwise it
    // would start the second drop at nearly 10 m/s downwards.
    crate.get<engine::Rigidbody>()->setVelocity({0, 0, 0});
    clock->frames(120);
    EXPECT_NEAR(crate.transform().position().y, 1.0f, 0.05f) << "rests on the re-enabled floor";

    floor.setActive(false); // the crate sleeps by now: taking the floor away wakes it
    clock->frames(60);
    EXPECT_LT(crate.transform().position().y, 0.0f) << "a hidden floor does not hold";
}

TEST_F(RigidbodyTest, ColliderOnAChildIsPartOfTheParentsBody) {
    staticBox("Ground", {0, -0.5f, 0}, {40, 1, 40});
    auto& root = scene().create("Cart");
    root.transform().localPosition = {0, 2, 0};
    auto& hull = scene().create("Hull", &root);
    hull.transform().localPosition = {0, -0.5f, 0};
    hull.add<engine::BoxCollider>(glm::vec3(2, 1, 2));
    root.add<engine::Rigidbody>(5.0f);
    clock->frames(120);
    // The root has no collider of its own. The hull's centre is 0.5 below it and its underside
    // another 0.5, so the root comes to rest 1 m up.
    EXPECT_NEAR(root.transform().position().y, 1.0f, 0.05f) << "the hull carries the root above the ground";
    EXPECT_TRUE(hull.get<engine::BoxCollider>()->inWorld());
    EXPECT_EQ(hull.get<engine::BoxCollider>()->attachedRigidbody(), root.get<engine::Rigidbody>());
}

TEST_F(RigidbodyTest, AnimatedStaticFollowsItsObjectAndOthersOnSync) {
    auto& lift = scene().create("Lift");
    lift.add<engine::Animation>(); // moved by animation: re-read every step
    lift.add<engine::BoxCollider>(glm::vec3(4, 1, 4));
    auto& plain = staticBox("Plain", {10, 0, 0}, {4, 1, 4});
    auto& a = body("A", {0, 3, 0}, {1, 1, 1});
    auto& b = body("B", {10, 3, 0}, {1, 1, 1});
    clock->frames(300); // both bodies fall asleep on their statics
    ASSERT_NEAR(a.transform().position().y, 1.0f, 0.05f);
    for (int i = 0; i < 60; ++i) {
        lift.transform().localPosition.y += 0.02f;
        clock->frames(1);
    }
    clock->frames(30);
    // A rested at 0.5 + 0.5 = 1.0 and the lift rose 60 * 0.02 = 1.2.
    EXPECT_NEAR(a.transform().position().y, 2.2f, 0.05f) << "rode the animated static up";

    // Plain now spans x 14 to 18 while B stays at 10, so only the collider's old place can still
    // hold B up.
    plain.transform().localPosition.x += 6; // pulled out from under B
    clock->frames(30);
    EXPECT_NEAR(b.transform().position().y, 1.0f, 0.05f) << "a plain static is read once";
    plain.get<engine::BoxCollider>()->syncTransform();
    clock->frames(60);
    EXPECT_LT(b.transform().position().y, 0.0f) << "until it is synced";
}

TEST_F(RigidbodyTest, RaycastMeetsTheNearestSolidAndPassesThroughTriggers) {
    staticBox("Near", {0, 0, 5}, {1, 1, 1});
    staticBox("Far", {0, 0, 9}, {1, 1, 1});
    trigger("Zone", {0, 0, 2}, {1, 1, 1});
    clock->frames(1);
    // The zone's face at 1.5 is the first thing on the ray, yet the hit must be Near's face at 5 -
    // 0.5 = 4.5. The later ray of length 4 crosses the zone too and ends before Near.
    auto hit = physics().raycast({0, 0, 0}, {0, 0, 1}, 20);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    ASSERT_NE(hit->collider, nullptr);
    EXPECT_EQ(hit->collider->object().name(), "Near");
    EXPECT_FALSE(physics().raycast({0, 0, 0}, {0, 0, 1}, 4).has_value());
}

} // namespace

namespace {

class BoxCastTest : public physicstest::PhysicsFixture {};

// A box swept backwards from a car-sized body: it finds what a ray down the
// middle misses, goes through triggers and its own body, and sees no contact.
TEST_F(BoxCastTest, FindsTheNearestSolidAcrossTheBoxWidthAndTouchesNothing) {
    auto& car = body("Car", {0, 0.6f, 0}, {1.8f, 1.0f, 4.0f});
    car.get<engine::Rigidbody>()->setUseGravity(false);
    log(car, "car");
    auto& post = staticBox("Post", {0.7f, 0.5f, -4.0f}, {0.2f, 1.0f, 0.2f}); // off the centre line
    log(post, "post");
    trigger("Zone", {0, 0.6f, -2.6f}, {3, 2, 0.2f});
    staticBox("Wall", {0, 0.5f, -6.0f}, {4, 1, 0.2f});
    clock->frames(1);
    auto* rb = car.get<engine::Rigidbody>();
    const glm::vec3 bumper{0, 0.6f, -2.05f};
    const glm::vec3 back{0, 0, -1};
    const glm::quat straight{1, 0, 0, 0};

    EXPECT_EQ(physics().raycast(bumper, back, 5)->collider->object().name(), "Wall") << "the ray passes the post";
    struct Case {
        glm::vec3 half;
        float reach;
        const char* meets; // nullptr: nothing
        // How far the box travels until its front face touches: for the post 4.0 less its half
        // depth, the start and the box's own half depth, 1.8 in all. That is why a reach of 1.5
        // finds nothing.
        float distance;
    } cases[] = {
        {{0.9f, 0.3f, 0.05f}, 5, "Post", 4.0f - 0.1f - 2.05f - 0.05f}, // the post's near face
        {{0.5f, 0.3f, 0.05f}, 5, "Wall", 6.0f - 0.1f - 2.05f - 0.05f}, // a narrower box passes it
        {{0.9f, 0.3f, 0.05f}, 1.5f, nullptr, 0},                         // out of reach
    };
    for (const Case& c : cases) {
        auto hit = physics().boxCast(bumper, straight, c.half, back, c.reach, rb);
        if (!c.meets) {
            EXPECT_FALSE(hit.has_value()) << "reach " << c.reach;
            continue;
        }
        ASSERT_TRUE(hit.has_value()) << c.meets;
        ASSERT_NE(hit->collider, nullptr);
        EXPECT_EQ(hit->collider->object().name(), c.meets);
        EXPECT_NEAR(hit->distance, c.distance, 0.02f) << c.meets;
    }

    // Started inside its own body, the sweep still sees past it.
    auto self = physics().boxCast({0, 0.6f, -1.5f}, straight, {0.5f, 0.3f, 0.05f}, back, 5, rb);
    ASSERT_TRUE(self.has_value());
    EXPECT_EQ(self->collider->object().name(), "Wall");
    // Turned a quarter, the wide box lies along the sweep and misses the post.
    const glm::quat quarter = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    // Turned, the box is only 0.05 to each side but 0.9 along the sweep, so it starts overlapping
    // both the car and the zone; neither may count as the hit.
    EXPECT_EQ(physics().boxCast(bumper, quarter, {0.9f, 0.3f, 0.05f}, back, 5, rb)->collider->object().name(), "Wall");

    clock->frames(10);
    EXPECT_TRUE(journal.empty()) << "a sweep is never a contact: " << journal.size() << " events";
}

} // namespace
