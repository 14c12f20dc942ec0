// A touch lasts from the step two shapes meet until they have really parted,
// whatever Bullet does with its manifolds in between; the same for a body
// inside a trigger.

#include "PhysicsFixture.h"

#include "engine/physics/CylinderCollider.h"

#include <cmath>

using physicstest::PhysicsFixture;

namespace {

// Sets its body's velocity every frame: a steady push, or a shake.
class Pusher : public engine::Behaviour {
public:
    glm::vec3 push{0.0f};
    float shake = 0; // m/s of a shake on top of the push, 3 frames each way
    glm::vec3 shakeAxis{1, 0, 0};
    int frame = 0;
    void update() override {
        auto* rb = object().get<engine::Rigidbody>();
        const float wobble = shake * ((frame++ / 3) % 2 ? 1.0f : -1.0f);
        rb->setVelocity(push + shakeAxis * wobble);
    }
};

class ContactPersistenceTest : public PhysicsFixture {};

TEST_F(ContactPersistenceTest, PushingAgainstAWallForAMinuteIsOneTouchAndBackingOffEndsIt) {
    staticBox("Floor", {0, -0.5f, 0}, {40, 1, 40});
    auto& wall = staticBox("Wall", {0, 1, 5}, {6, 2, 0.5f});
    auto& crate = body("Crate", {0, 0.5f, 3}, {1.8f, 1, 1.8f}, 1200);
    auto& pusher = crate.add<Pusher>();
    pusher.push = {0, 0, 1.5f};
    log(wall, "wall");
    clock->frames(60 * 60);
    EXPECT_EQ(count("wall touches Crate"), 1) << "a minute of pushing";

    pusher.push = {0, 0, -1.5f}; // back off about a metre
    clock->frames(40);
    pusher.push = {0, 0, 1.5f};
    clock->frames(120);
    EXPECT_EQ(count("wall touches Crate"), 2) << "driving in again is a second touch";
}

TEST_F(ContactPersistenceTest, ABodyMovedByCodeIsMeasuredAgain) {
    staticBox("Floor", {0, -0.5f, 0}, {40, 1, 40});
    auto& wall = staticBox("Wall", {0, 1, 5}, {6, 2, 0.5f});
    auto& crate = body("Crate", {0, 0.5f, 4.0f}, {1, 1, 1}, 50);
    auto& pusher = crate.add<Pusher>();
    pusher.push = {0, 0, 1};
    log(wall, "wall");
    clock->frames(60);
    ASSERT_EQ(count("wall touches Crate"), 1);
    // Put down 3 cm off the wall: still close, so still the same touch.
    pusher.push = {0, 0, 0};
    pusher.setEnabled(false);
    clock->frames(1);
    crate.transform().localPosition.z = 5 - 0.25f - 0.5f - 0.03f;
    crate.get<engine::Rigidbody>()->setVelocity({0, 0, 0});
    clock->frames(120);
    EXPECT_EQ(count("wall touches Crate"), 1);
    // Put down a metre away: parted, though it never moved on its own; put
    // back against the wall, a new touch.
    crate.transform().localPosition.z -= 1;
    clock->frames(30);
    crate.transform().localPosition.z = 5 - 0.25f - 0.5f + 0.01f;
    clock->frames(30);
    EXPECT_EQ(count("wall touches Crate"), 2);
}

TEST_F(ContactPersistenceTest, StackedBodiesAndAShakenBodyStayOneTouchEach) {
    staticBox("Floor", {0, -0.5f, 0}, {40, 1, 40});
    auto& lower = body("Lower", {0, 0.5f, 0}, {2, 1, 4}, 1200);
    body("Upper", {0, 1.5f, 0}, {2, 1, 4}, 1200);
    auto& shaken = body("Shaken", {6, 0.5f, 0}, {1, 1, 1}, 50);
    shaken.add<Pusher>().shake = 0.6f; // slides back and forth on the floor
    log(lower, "lower");
    log(shaken, "shaken");
    clock->frames(60 * 60);
    EXPECT_EQ(count("lower touches Upper"), 1);
    EXPECT_EQ(count("lower touches Floor"), 1);
    EXPECT_EQ(count("shaken touches Floor"), 1);
}

TEST_F(ContactPersistenceTest, ABodyRestingOnATriggersFaceEntersOnceAndLeavesOnceWhenItGoes) {
    staticBox("Floor", {0, -0.5f, 0}, {40, 1, 40});
    // The zone's face (z = 1) runs along the crate's side, which shakes
    // across it by a centimetre and a half.
    auto& zone = trigger("Zone", {0, 1, 2.0f}, {4, 2, 2});
    auto& crate = body("Crate", {0, 0.5f, 0.5075f}, {1, 1, 1}, 50);
    auto& pusher = crate.add<Pusher>();
    pusher.shake = 0.3f;
    pusher.shakeAxis = {0, 0, 1};
    log(zone, "zone");
    clock->frames(60 * 20);
    EXPECT_EQ(count("zone enters Crate"), 1);
    EXPECT_EQ(count("zone leaves Crate"), 0);

    pusher.shake = 0;
    pusher.push = {0, 0, -2};
    clock->frames(60);
    EXPECT_EQ(count("zone enters Crate"), 1);
    EXPECT_EQ(count("zone leaves Crate"), 1);
}

TEST_F(ContactPersistenceTest, ABodysObjectHearsATriggerOnceWhateverItsColliderCount) {
    auto& zone = trigger("Zone", {10, 0, 0}, {2, 2, 2});
    auto& cart = scene().create("Cart");
    auto& hull = scene().create("Hull", &cart);
    hull.add<engine::BoxCollider>(glm::vec3(1.6f, 0.6f, 1.0f));
    auto& core = scene().create("Core", &cart);
    core.add<engine::BoxCollider>(glm::vec3(0.2f));
    auto& rb = cart.add<engine::Rigidbody>();
    rb.setUseGravity(false);
    rb.setVelocity({3, 0, 0});
    log(zone, "zone");
    log(cart, "cart");
    log(core, "core");
    clock->frames(330);
    EXPECT_EQ(count("zone enters Hull"), 1);
    EXPECT_EQ(count("zone enters Core"), 1) << "the trigger hears every collider";
    EXPECT_EQ(count("core enters Zone"), 1);
    EXPECT_EQ(count("cart enters Zone"), 1) << "the body hears its first collider in";
    EXPECT_EQ(count("cart leaves Zone"), 1) << "and its last one out";
    EXPECT_EQ(count("zone leaves Core"), 1);
}

TEST_F(ContactPersistenceTest, ABodyMeetingAStaticWithTwoCollidersAtOnceIsOneTouch) {
    auto& wall = staticBox("Wall", {5, 0, 0}, {1, 3, 6});
    auto& cart = scene().create("Cart");
    cart.add<engine::BoxCollider>(glm::vec3(1.0f));
    auto& nose = scene().create("Nose", &cart);
    nose.transform().localPosition = {0.45f, 0, 0};
    nose.add<engine::BoxCollider>(glm::vec3(0.2f));
    auto& rb = cart.add<engine::Rigidbody>();
    rb.setUseGravity(false);
    rb.setVelocity({3, 0, 0});
    log(wall, "wall");
    clock->frames(120);
    EXPECT_EQ(count("wall touches Cart") + count("wall touches Nose"), 1);
}

TEST_F(ContactPersistenceTest, ACylinderIsRoundWhereABoxWouldHaveCorners) {
    auto& post = scene().create("Post");
    post.transform().localPosition = {0, 1, 0};
    post.add<engine::CylinderCollider>(1.0f, 2.0f);
    clock->frames(1);
    const glm::vec3 diagonal = glm::normalize(glm::vec3(1, 0, 1));
    for (const glm::vec3 dir : {glm::vec3(1, 0, 0), diagonal, glm::normalize(glm::vec3(-1, 0, 0.3f))}) {
        auto hit = physics().raycast(glm::vec3(0, 1, 0) + dir * 5.0f, -dir, 10);
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit->distance, 4.5f, 0.02f) << "a box would be hit 0.2 m early on the diagonal";
        EXPECT_EQ(hit->collider, post.get<engine::CylinderCollider>());
    }
    // Above its top the ray passes.
    EXPECT_FALSE(physics().raycast({3, 2.2f, 0}, {-1, 0, 0}, 6));

    // A sliding crate stops at the round face.
    staticBox("Floor", {0, -0.5f, 0}, {40, 1, 40});
    auto& crate = body("Crate", {4 * diagonal.x, 0.25f, 4 * diagonal.z}, {0.5f, 0.5f, 0.5f});
    crate.transform().setLocalEulerDegrees({0, 45, 0}); // a face towards the post
    crate.get<engine::Rigidbody>()->setFreezeRotation(true);
    crate.add<Pusher>().push = -diagonal * 1.0f;
    log(crate, "crate");
    clock->frames(300);
    EXPECT_EQ(count("crate touches Post"), 1);
    const glm::vec3 p = crate.transform().position();
    EXPECT_NEAR(std::hypot(p.x, p.z), 0.5f + 0.25f, 0.08f) << "its face rests on the post's round side";
}

} // namespace
