/*
 * Checks which objects hear about touches and about entering or leaving triggers, and how often.
 * The fixture builds boxes, bodies and steadily moving gliders, and its log() helper makes an
 * object write what it hears into the shared journal. Tests run enough frames for a known distance
 * of travel and then compare the journal or count entries. Taking a trigger out of the world is
 * silent, so a body still inside enters again when it comes back.
 */
#include "PhysicsFixture.h"

using physicstest::EventLog;
using physicstest::Journal;
using physicstest::PhysicsFixture;

namespace {

class ContactAndTriggerTest : public PhysicsFixture {};

TEST_F(ContactAndTriggerTest, ALandingIsOneContactForBothSidesWhateverThePointCount) {
    // The floor's top lies at y = 0, so the crate's underside falls from 1.5.
    auto& floor = staticBox("Floor", {0, -0.5f, 0}, {20, 1, 20});
    auto& crate = body("Crate", {0, 2, 0}, {1, 1, 1});
    crate.transform().setLocalEulerDegrees({0, 30, 0}); // lands flat: four corner points
    log(floor, "floor");
    log(crate, "crate");
    clock->frames(240);
    // One entry per side is all that may be there, however many corners touch.
    EXPECT_EQ(journal.size(), 2u);
    EXPECT_EQ(count("floor touches Crate"), 1);
    EXPECT_EQ(count("crate touches Floor"), 1);

    // Lifted clear and dropped again: a second touch.
    crate.transform().localPosition.y = 3;
    clock->frames(240);
    EXPECT_EQ(count("crate touches Floor"), 2);
}

TEST_F(ContactAndTriggerTest, MergedStaticsStillNameTheBoxThatWasTouched) {
    for (int i = 0; i < 400; ++i)
        staticBox("Box" + std::to_string(i), {(i % 20) * 3.0f, 0, (i / 20) * 3.0f}, {1, 1, 1});
    // Above column 7 of row 6 in a grid 20 wide: 6 * 20 + 7 = 127, the box named below.
    auto& crate = body("Crate", {7 * 3.0f, 2, 6 * 3.0f}, {0.5f, 0.5f, 0.5f});
    log(crate, "crate");
    clock->frames(120);
    EXPECT_EQ(journal, (Journal{"crate touches Box127"}));
    // Merging does not change the count; each box is still a collider of its own.
    EXPECT_EQ(physics().staticColliderCount(), 400u);

    // Removing others reshuffles the compound; the survivor is still named right.
    for (int i = 0; i < 127; ++i) scene().find("Box" + std::to_string(i))->get<engine::BoxCollider>()->setEnabled(false);
    crate.transform().localPosition = {7 * 3.0f, 2, 6 * 3.0f};
    // Clears any speed left from before, so the second drop starts from rest like the first.
    crate.get<engine::Rigidbody>()->setVelocity({0, 0, 0});
    clock->frames(120);
    EXPECT_EQ(journal, (Journal{"crate touches Box127", "crate touches Box127"}));
}

TEST_F(ContactAndTriggerTest, ColliderOnAChildReportsToItsObjectAndToTheBodysObject) {
    staticBox("Floor", {0, -0.5f, 0}, {20, 1, 20});
    auto& cart = scene().create("Cart");
    cart.transform().localPosition = {0, 2, 0};
    auto& hull = scene().create("Hull", &cart);
    // The shape sits on the child and the body on its parent, so a touch concerns two objects and
    // each is told once.
    hull.add<engine::BoxCollider>(glm::vec3(1.0f));
    cart.add<engine::Rigidbody>();
    log(cart, "cart");
    log(hull, "hull");
    clock->frames(120);
    EXPECT_EQ(count("cart touches Floor"), 1);
    EXPECT_EQ(count("hull touches Floor"), 1);
}

TEST_F(ContactAndTriggerTest, PassingThroughATriggerEntersAndLeavesOnceAtItsFaces) {
    auto& zone = trigger("Zone", {10, 0, 0}, {2, 2, 2});
    auto& rb = glider("Runner", {0, 0, 0}, {6, 0, 0});
    log(zone, "zone");
    log(rb.object(), "runner");
    struct Edge : engine::Behaviour {
        float* enteredAt;
        float* leftAt;
        void onTriggerEnter(engine::Collider&) override { *enteredAt = transform().position().x; }
        void onTriggerExit(engine::Collider&) override { *leftAt = transform().position().x; }
    };
    float enteredAt = 0, leftAt = 0;
    // The pointers are set right after adding, before a frame can deliver an event that writes
    // through them.
    auto& edge = rb.object().add<Edge>();
    edge.enteredAt = &enteredAt;
    edge.leftAt = &leftAt;
    // Three seconds at 6 units per second carry the runner to x = 18, well past the zone.
    clock->frames(180);
    EXPECT_EQ(journal, (Journal{"zone enters Runner", "runner enters Zone", "zone leaves Runner", "runner leaves Zone"}));
    // The unit box meets the zone at x = 8.5 and parts at x = 11.5. Entry
    // comes after the step that finds it, within two steps of travel; the
    // exit once the box has been 2 cm clear for five steps in a row.
    const float step = 6.0f / 60.0f;
    // A step covers 0.1, so the entry must fall between 8.5 and about 8.7, and the exit between
    // 11.92 and about 12.12.
    EXPECT_GT(enteredAt, 8.5f);
    EXPECT_LT(enteredAt, 8.5f + 2 * step + 1e-3f);
    EXPECT_GT(leftAt, 11.5f + 0.02f + 4 * step);
    EXPECT_LT(leftAt, 11.5f + 0.02f + 6 * step + 1e-3f);
}

TEST_F(ContactAndTriggerTest, TriggerTakenOutWhileOccupiedLeavesNoStaleOverlap) {
    // Disabling the collider and hiding its object both take the trigger out
    // silently; back in, a body still inside enters again.
    for (bool hide : {false, true}) {
        journal.clear();
        auto& zone = trigger(hide ? "HiddenZone" : "DisabledZone", {0, 0, 0}, {4, 4, 4});
        log(zone, "zone");
        auto& rb = glider(hide ? "RunnerH" : "RunnerD", {-4, 0, 0}, {2, 0, 0});
        const std::string runner = rb.object().name();
        // One second at 2 units per second brings the centre from -4 to -2, while the zone begins
        // at x = -2.
        clock->frames(60); // front at x = -1.5: inside
        ASSERT_EQ(count("zone enters " + runner), 1);
        auto* collider = zone.get<engine::BoxCollider>();
        auto takeOut = [&](bool out) { hide ? zone.setActive(!out) : collider->setEnabled(!out); };

        takeOut(true);
        EXPECT_FALSE(collider->inWorld());
        // The runner moves on to about x = -1.3, still inside, so the trigger returns to an
        // occupied place.
        clock->frames(20);
        EXPECT_EQ(count("zone leaves " + runner), 0);
        takeOut(false);
        clock->frames(2);
        // The count includes the first entry, so 2 means exactly one more.
        EXPECT_EQ(count("zone enters " + runner), 2);
        // Another 8 units of travel take the runner out beyond x = 2.5, and only this real exit is
        // reported.
        clock->frames(240);
        EXPECT_EQ(count("zone leaves " + runner), 1);
        engine::destroy(zone);
        engine::destroy(rb.object());
        // Lets both destructions take effect before the next round builds a zone in the same
        // place.
        clock->frames(1);
    }
}

TEST_F(ContactAndTriggerTest, BodySideHearsReEnterAfterTriggerComesBack) {
    auto& zone = trigger("Zone", {0, 0, 0}, {4, 4, 4});
    auto& rb = glider("Runner", {-4, 0, 0}, {2, 0, 0});
    log(rb.object(), "runner");
    clock->frames(60);
    zone.setActive(false);
    clock->frames(10);
    zone.setActive(true);
    clock->frames(240);
    // Two entries but one exit: a handler that keeps a count of overlaps has to allow for a
    // trigger being hidden.
    EXPECT_EQ(journal, (Journal{"runner enters Zone", "runner enters Zone", "runner leaves Zone"}));
}

TEST_F(ContactAndTriggerTest, DestroyedTriggerWhileOccupiedIsForgotten) {
    auto& zone = trigger("Zone", {0, 0, 0}, {4, 4, 4});
    auto& rb = glider("Runner", {-4, 0, 0}, {2, 0, 0});
    log(rb.object(), "runner");
    clock->frames(60);
    engine::destroy(zone);
    clock->frames(240);
    // The body hears no exit when the trigger is destroyed, so nothing may wait for one.
    EXPECT_EQ(journal, (Journal{"runner enters Zone"}));
    EXPECT_EQ(physics().triggerCount(), 0u);
}

TEST_F(ContactAndTriggerTest, KinematicSwitchInsideATriggerIsNeitherLeavingNorEntering) {
    auto& zone = trigger("Goal", {0, 0, 0}, {4, 4, 4});
    auto& rb = glider("Car", {-4, 0, 0}, {2, 0, 0});
    log(zone, "goal");
    clock->frames(60);
    rb.setKinematic(true);
    clock->frames(60);
    rb.setKinematic(false);
    clock->frames(30);
    // Even gliding through all 150 frames the car would only reach x = 1, inside the zone. An exit
    // or second entry could therefore come only from the switch.
    EXPECT_EQ(journal, (Journal{"goal enters Car"}));
}

TEST_F(ContactAndTriggerTest, TriggersIgnoreStaticsAndTheBodyTheyRideOn) {
    // Overlaps the zone from the outset, yet a static must not count as entering.
    staticBox("Floor", {0, 0, 0}, {20, 1, 20});
    auto& zone = trigger("Zone", {0, 0, 0}, {4, 4, 4});
    log(zone, "zone");
    // At y = 8 the carrier and its sensor stay clear of the zone, whose top is at y = 2. The only
    // body inside the sensor is the one it rides on.
    auto& rb = glider("Carrier", {0, 8, 0}, {0, 0, 0});
    auto& sensor = scene().create("Sensor", &rb.object());
    sensor.add<engine::BoxCollider>(glm::vec3(3.0f), glm::vec3(0.0f), true);
    log(sensor, "sensor");
    clock->frames(60);
    EXPECT_TRUE(journal.empty());
}

TEST_F(ContactAndTriggerTest, ReceiverDestroyedDuringDeliveryHearsNoMore) {
    struct Destroyer : engine::Behaviour {
        void onTriggerEnter(engine::Collider&) override { engine::destroy(object()); }
    };
    trigger("Zone", {0, 0, 0}, {4, 4, 4});
    auto& rb = glider("Runner", {-4, 0, 0}, {2, 0, 0});
    rb.object().add<Destroyer>();
    // Added after the destroyer, on the same object. The object still exists until the frame ends,
    // but its remaining behaviours must not be told.
    log(rb.object(), "runner");
    clock->frames(60);
    EXPECT_TRUE(journal.empty());
}

TEST_F(ContactAndTriggerTest, FailingHandlerDoesNotStopTheOthers) {
    struct Thrower : engine::Behaviour {
        void onTriggerEnter(engine::Collider&) override { throw std::runtime_error("boom"); }
    };
    auto& zone = trigger("Zone", {0, 0, 0}, {4, 4, 4});
    // Added before the logger on the same object, so the throw comes up while others are still
    // waiting to be told.
    zone.add<Thrower>();
    log(zone, "zone");
    auto& rb = glider("Runner", {-4, 0, 0}, {2, 0, 0});
    log(rb.object(), "runner");
    clock->frames(60);
    EXPECT_EQ(count("zone enters Runner"), 1);
    // The failure on the zone's side must not cost the body its own event either.
    EXPECT_EQ(count("runner enters Zone"), 1);
}

} // namespace
