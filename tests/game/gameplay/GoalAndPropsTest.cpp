// The parking goal and the small prop behaviours, and a real car driven by
// Bullet into a real hazard and a real goal.

#include "GameplayFixture.h"

#include "drive/Car.h"
#include "engine/anim/Animation.h"
#include "engine/anim/ValueAnimation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/GameManager.h"
#include "game/car/BrakeLights.h"
#include "game/props/Complete.h"
#include "game/props/ControlCollider.h"
#include "game/props/Crash.h"
#include "game/props/activatorDeactivator.h"
#include "game/props/level4Barrier.h"

namespace gameplaytest {
namespace {

using engine::SceneObject;
using game::Complete;
using game::Crash;

// Lays out a small course of trigger and solid boxes under a level's root, then tests the props on
// it in two ways. Most tests call a prop's handler or method directly, so the outcome depends on
// that one call; the driving tests hold the car's controls and run the clock until physics brings
// the contact about. Results are read from the statics of Complete and Crash, the player's
// rigidbody, the panels and the stored record. A test calls play first, because the objects it
// looks up exist only once the gameplay scene has loaded.
SceneObject& box(SceneObject& root, const std::string& name, glm::vec3 at, glm::vec3 size, bool trigger,
                 const std::string& tag = "Untagged") {
    SceneObject& o = root.scene().create(name, &root);
    o.transform().localPosition = at;
    o.add<engine::BoxCollider>(size, glm::vec3(0), trigger);
    o.setTag(tag);
    return o;
}

// Level n's root sits at z = n; the car stands at the origin facing +Z.
// Level 6 has a cone in the car's way, level 7 a clear run to the bay.
void course(SceneObject& root, int n) {
    // Cancels the root's own offset, so positions along z can be given in world terms. For level 6
    // the root is at z = 6 and back is -6: the goal's local z of 24 puts it at world z 30, the
    // same as on level 7.
    const float back = -root.transform().localPosition.z;
    box(root, "Goal", {0, 1, back + 30}, {4, 2, 3}, true).add<Complete>();
    // Solid rather than a trigger, so the car is stopped by it. It stands at world z 12, between
    // the start and the goal, and the FailObject tag marks it as a hazard.
    if (n == 6) box(root, "Cone", {0, 0.5f, back + 12}, {0.6f, 1, 0.6f}, false, "FailObject");
    // This zone, the flicker box and the parked car stand 20 or more to the side, out of the way
    // of a car driving straight along x = 0.
    SceneObject& barrierZone = box(root, "BarrierZone", {20, 1, back}, {2, 2, 2}, true);
    auto& swap = barrierZone.add<game::level4Barrier>();
    SceneObject& open = root.scene().create("BarrierOpen", &root);
    // Starts hidden while BarrierClosed stays shown, so a swap shows up as a change in both.
    open.setActive(false);
    swap.clip = &open;
    swap.clipPrevious = &root.scene().create("BarrierClosed", &root);
    SceneObject& flicker = box(root, "Flicker", {-20, 1, back}, {1, 1, 1}, true);
    flicker.add<game::ControlCollider>();
    box(root, "ParkedCarBody", {40, 1, back}, {1, 1, 1}, false, "ParkedCar");
}

class GoalTest : public GameplayFixture {
protected:
    // The level must be chosen before the scene loads, since start-up reads the stored choice. The
    // two frames let the loaded scene run before a test touches it.
    void play(int level) {
        chooseLevel(level, 1);
        loadGameplay(SceneOptions().props(course));
        clock->frames(2);
    }
    // Hands the goal a named visitor's collider without a physics step, so a test can decide
    // exactly who enters and when.
    void enterGoal(SceneObject& who) {
        static_cast<engine::Behaviour&>(*obj("Goal").get<Complete>()).onTriggerEnter(*who.get<engine::Collider>());
    }
    engine::Rigidbody& body() { return *gm().Player->get<engine::Rigidbody>(); }
};

// The three entries differ only in the visitor and the FAIL flag. The last one succeeds, which
// shows that the earlier two were refused for those reasons and not because the goal was out of
// order.
TEST_F(GoalTest, OnlyThePlayerParksAndNotAfterAFailure) {
    play(6);
    enterGoal(obj("ParkedCarBody"));
    EXPECT_FALSE(Complete::COMPLETE);
    EXPECT_FALSE(body().isKinematic());

    Crash::FAIL = true;
    enterGoal(*gm().Player);
    EXPECT_FALSE(Complete::COMPLETE);
    EXPECT_FALSE(body().isKinematic());

    Crash::FAIL = false;
    enterGoal(*gm().Player);
    EXPECT_TRUE(Complete::COMPLETE);
    EXPECT_TRUE(body().isKinematic());
    EXPECT_EQ(store.readInt("LevelPlayed"), 6);
}

TEST_F(GoalTest, CarDrivenIntoAConeCountsAHit) {
    play(6);
    car().overrideControls(drive::DriveControls{1, 0, 0});
    // The predicate is polled as the clock runs, with 10 seconds as the limit. A car that never
    // reaches the cone ends the test here instead of failing the checks below for the wrong
    // reason.
    ASSERT_TRUE(clock->runUntil([] { return Crash::failIndex == 1; }, 10.0));
    EXPECT_EQ(gm().healthTxt->text, "1/3");
    EXPECT_EQ(plays("hit"), 1);
    // Pushing on against the cone counts no more within the cooldown.
    clock->runReal(1.0);
    EXPECT_EQ(Crash::failIndex, 1);
}

TEST_F(GoalTest, CarDrivenAtSpeedIntoTheBayParks) {
    play(7);
    // A known starting balance: 170 at the end means that parking paid 50.
    store.writeInt("Coins", 120);
    car().overrideControls(drive::DriveControls{1, 0, 0});
    float lastSpeed = 0;
    ASSERT_TRUE(clock->runUntil(
        [&] {
            // Sampled only until completion, so it keeps the last speed before parking. Read
            // afterwards, it would describe a car already frozen by the kinematic body.
            if (!Complete::COMPLETE) lastSpeed = car().speedKmh();
            return Complete::COMPLETE;
        },
        15.0))
        << "car at z " << gm().Player->transform().position().z;
    EXPECT_GT(lastSpeed, 20.0f); // no speed or gear test decides parking
    EXPECT_TRUE(body().isKinematic());
    const float z = gm().Player->transform().position().z;
    // The position is noted before this wait and compared after it, while the controls are still
    // held forward. The wait also gives the completion panel time to appear.
    clock->runReal(3.5);
    EXPECT_NEAR(gm().Player->transform().position().z, z, 0.01f); // frozen where it parked
    EXPECT_TRUE(gm().GpPannels[2]->activeSelf());
    EXPECT_EQ(store.readInt("Coins"), 170);
    EXPECT_EQ(store.readInt("LevelPlayed"), 7);
}

TEST_F(GoalTest, BrakeLightsAndPedalDrag) {
    play(2);
    auto& lights = *gm().Player->get<game::BrakeLights>();
    ASSERT_EQ(lights.Lights.count(), 2);
    EXPECT_FALSE(lights.Lights[0]->activeSelf());
    // Shown first, so that finding it hidden below is the work of brakePress.
    gm().hands[1]->setActive(true);
    lights.brakePress();
    EXPECT_TRUE(lights.Lights[0]->activeSelf());
    EXPECT_TRUE(lights.Lights[1]->activeSelf());
    EXPECT_FLOAT_EQ(body().drag(), 6.5f);
    EXPECT_TRUE(obj("barrierArm").get<engine::Animation>()->isPlaying());
    EXPECT_FALSE(gm().hands[1]->activeSelf());
    lights.brakeunPressed();
    EXPECT_FALSE(lights.Lights[0]->activeSelf());
    // Releasing the brake and pressing the race pedal both leave drag at 0.51; only releasing the
    // race pedal raises it to 2.0, so a coasting car slows more than a driven one.
    EXPECT_FLOAT_EQ(body().drag(), 0.51f);
    lights.racePress();
    EXPECT_TRUE(game::GameManager::isRacePressed);
    EXPECT_FLOAT_EQ(body().drag(), 0.51f);
    lights.raceunPressed();
    EXPECT_FLOAT_EQ(body().drag(), 2.0f);
}

TEST_F(GoalTest, BrakeOnOtherLevelsOnlyLightsAndDrags) {
    play(9);
    auto& lights = *gm().Player->get<game::BrakeLights>();
    gm().hands[1]->setActive(true);
    lights.brakePress();
    // The same press on level 2 plays the barrier arm, so the animation depends on the level while
    // the lights and drag do not.
    EXPECT_FALSE(obj("barrierArm").get<engine::Animation>()->isPlaying());
    EXPECT_FALSE(gm().hands[1]->activeSelf()); // level 9 hides the brake hint too
}

TEST_F(GoalTest, BarrierSwapsForAParkedCarOnly) {
    play(6);
    auto& zone = static_cast<engine::Behaviour&>(*obj("BarrierZone").get<game::level4Barrier>());
    // The player goes first, while the barrier is still closed; after the swap a wrongly accepted
    // player would go unnoticed.
    zone.onTriggerEnter(*gm().Player->get<engine::Collider>());
    EXPECT_FALSE(obj("BarrierOpen").activeSelf());
    zone.onTriggerEnter(*obj("ParkedCarBody").get<engine::Collider>());
    EXPECT_TRUE(obj("BarrierOpen").activeSelf());
    EXPECT_FALSE(obj("BarrierClosed").activeSelf());
}

TEST_F(GoalTest, ColliderSwitchComesBackAfterThreeAndAHalfSeconds) {
    play(6);
    auto& flicker = *obj("Flicker").get<game::ControlCollider>();
    auto& collider = *obj("Flicker").get<engine::BoxCollider>();
    flicker.enableCollider();
    EXPECT_FALSE(collider.enabled());
    runGame(1.0);
    // A second call during the wait must not start it again. The collider is due 3.5 s after the
    // first call, and 1.0 + 2.5 reaches that; a restarted wait would run until 4.5 s.
    flicker.enableCollider();
    runGame(2.5);
    EXPECT_TRUE(collider.enabled()); // 3.5 s after the first call
}

TEST_F(GoalTest, ActivatorAndDeactivator) {
    play(6);
    engine::Scene& s = scene();
    SceneObject& holder = s.create("Switch");
    auto& sw = holder.add<game::activatorDeactivator>();
    SceneObject& on = s.create("On");
    on.setActive(false);
    on.add<engine::Animation>().clips.push_back({});
    SceneObject& off = s.create("Off");
    off.add<engine::Animation>();
    SceneObject& pulse = s.create("Pulse");
    auto& tween = pulse.add<engine::ValueAnimation>();
    sw.toActive = &on;
    sw.toDeactive = &off;
    sw.tweenObject.push_back(&pulse);
    // With the three flags on, one call to each method covers the objects, their animations and
    // the tween together.
    sw.isActive = sw.isAnim = sw.isTavlo = true;
    clock->frames(1);
    // Set running beforehand, so that the stop seen after activator is its own doing. deactivator
    // then has to start it again.
    tween.restart();
    sw.activator();
    EXPECT_TRUE(on.activeSelf());
    EXPECT_TRUE(on.get<engine::Animation>()->isPlaying());
    EXPECT_FALSE(tween.isPlaying());
    sw.deactivator();
    EXPECT_FALSE(off.activeSelf());
    EXPECT_FALSE(off.get<engine::Animation>()->enabled());
    EXPECT_TRUE(tween.isPlaying());
}

} // namespace
} // namespace gameplaytest
