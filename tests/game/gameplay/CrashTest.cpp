// The car's hits and trigger zones: hit counting with its cooldown, the
// failure timeline, blinking hazards, and the effect of each tagged zone.

#include "GameplayFixture.h"

#include "engine/anim/Animation.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Time.h"
#include "game/gameplay/GameManager.h"
#include "game/props/Complete.h"
#include "game/props/Crash.h"
#include "game/props/HurdleBlinker.h"
#include "game/props/activatorDeactivator.h"

namespace gameplaytest {
namespace {

using engine::SceneObject;
using game::Crash;

// Makes a tagged object with a unit box collider. The tag is what the car's handlers go by. Zones
// keep the default trigger, while solid things are passed false. Without a parent the object hangs
// under the root; its position is local, so a moved parent would move it too.
SceneObject& prop(SceneObject& root, const std::string& name, const std::string& tag, bool trigger = true,
                  SceneObject* parent = nullptr) {
    SceneObject& o = root.scene().create(name, parent ? parent : &root);
    o.setTag(tag);
    o.add<engine::BoxCollider>(glm::vec3(1), glm::vec3(0), trigger);
    // Far from the car: only the tests' direct calls reach these.
    o.transform().localPosition = {50, 0, 50};
    return o;
}

engine::MeshRenderer& mesh(SceneObject& o, const char* material) {
    return o.add<engine::MeshRenderer>(engine::MeshKind::Box, engine::Assets::material(material));
}

// Builds one prop for each kind of contact or zone. The level number is ignored, so the same set
// stands in every level and the tests differ only in the level they choose.
void levelProps(SceneObject& root, int) {
    engine::Scene& s = root.scene();
    SceneObject& hazard = prop(root, "Hazard", "FailObject", false);
    auto& blinker = hazard.add<game::HurdleBlinker>();
    blinker._materials = {engine::Assets::material("FlashA"), engine::Assets::material("FlashB")};
    // The first part differs from the other three, so the end of the blinking shows whose material
    // was taken.
    for (int i = 0; i < 4; ++i) mesh(s.create("Part" + std::to_string(i), &hazard), i == 0 ? "Cone" : "Stripe");
    prop(root, "Wall", "Untagged", false);

    SceneObject& coin = prop(root, "Coin", "Coin");
    mesh(coin, "Gold");
    coin.add<engine::AudioSource>().clip = "coin";
    SceneObject& effect = s.create("Effect", &coin);
    // Starts off, so the test can see that taking the coin turns it on.
    effect.setActive(false);
    effect.add<engine::ParticleEffect>();
    mesh(s.create("Shine", &coin), "Gold");

    SceneObject& lift = prop(root, "Lift", "ContainerUp");
    // A single empty clip is enough for the tests, which ask only whether the animation is
    // playing.
    lift.add<engine::Animation>().clips.push_back({});
    s.create("LiftArrow", &lift).setActive(false);

    // Two different materials, so a container that gets the other one's back can be told apart.
    mesh(prop(root, "ContainerA", "Container"), "BoxA");
    mesh(prop(root, "ContainerB", "Container"), "BoxB");

    SceneObject& gate = s.create("Gate", &root);
    gate.add<engine::Animation>().clips.push_back({});
    // The zone is a child of the object that is animated: the car enters the zone, but the parent
    // plays. The crane below is built in the same way.
    prop(root, "GateZone", "gateopn", true, &gate);

    SceneObject& crane = s.create("Crane", &root);
    crane.add<engine::Animation>().clips.push_back({});
    prop(root, "CraneZone", "AnimationTrigger", true, &crane);

    prop(root, "Hint", "handactive");

    SceneObject& parking = prop(root, "FirstParkingZone", "FirstParking");
    // The arrow starts hidden and the mark shown; entering the zone must swap them.
    s.create("ParkingArrow", &parking).setActive(false);
    s.create("ParkingMark", &parking);

    // This zone has two effects, the brake demo from its tag and the sign switched on by the
    // component added here.
    SceneObject& brakeZone = prop(root, "BrakeZone", "BrakeDemo");
    auto& switcher = brakeZone.add<game::activatorDeactivator>();
    SceneObject& sign = s.create("StopSign", &root);
    sign.setActive(false);
    switcher.toActive = &sign;
    switcher.isActive = true;

    prop(root, "Plain", "Untagged");
}

// Feeds contacts and zone entries straight to the car's Crash handlers and then runs the clock to
// watch the cooldowns and timelines they start. The count of hits and the FAIL and COMPLETE flags
// are static, so they belong to no single car object.
class CrashTest : public GameplayFixture {
protected:
    void play(int level, SceneOptions options = SceneOptions().ads()) {
        chooseLevel(level, 1);
        loadGameplay(options.props(levelProps));
        clock->frames(2); // the car and the level's props start
    }
    void hit(const std::string& name = "Hazard") {
        // The call goes through the engine's Behaviour base and reaches Crash by virtual dispatch.
        static_cast<engine::Behaviour&>(crash()).onContactEnter(obj(name));
    }
    // Physics is bypassed, so a disabled collider would not stop this call. That is why tests for
    // zones that work once look at the collider, the tag or the active state.
    void enter(const std::string& name) {
        static_cast<engine::Behaviour&>(crash()).onTriggerEnter(*obj(name).get<engine::Collider>());
    }
    void leave(const std::string& name) {
        static_cast<engine::Behaviour&>(crash()).onTriggerExit(*obj(name).get<engine::Collider>());
    }
    engine::Rigidbody& body() { return *gm().Player->get<engine::Rigidbody>(); }
};

TEST_F(CrashTest, TwoContactsWithinTheCooldownCountOnce) {
    play(6);
    hit();
    runGame(1.0);
    hit();
    EXPECT_EQ(Crash::failIndex, 1);
    EXPECT_EQ(gm().healthTxt->text, "1/3");
    // 1.51 s after the first hit, but only 0.51 s after the second. The third one counts, so the
    // ignored contact did not restart the cooldown of about 1.5 s.
    runGame(0.51);
    hit();
    EXPECT_EQ(Crash::failIndex, 2);
    EXPECT_EQ(gm().healthTxt->text, "2/3");
    hit("Wall");
    EXPECT_EQ(Crash::failIndex, 2);
}

TEST_F(CrashTest, ThirdHitFailsTheLevelOnItsTimeline) {
    play(6);
    for (int i = 0; i < 3; ++i) {
        hit();
        // Lets the cooldown run out, so each of the three contacts counts.
        runGame(1.5);
    }
    // 1.5 s after the third hit.
    EXPECT_TRUE(Crash::FAIL);
    EXPECT_EQ(gm().healthTxt->text, "3/3");
    EXPECT_FALSE(gm().objstodeactive[0]->activeSelf());
    EXPECT_FALSE(gm().GpPannels[1]->activeSelf());
    const int banners = ads.bannerShows();
    // The 1.5 s already run plus 30 frames make 2.0 s after the third hit. The ads follow 12
    // frames later and the cover panel goes 6 frames after that, the same spacing as after a
    // completion.
    clock->frames(30); // 2.0 s
    EXPECT_TRUE(gm().GpPannels[1]->activeSelf());
    EXPECT_FALSE(gm().drovik_Cam->activeSelf());
    EXPECT_FALSE(gm().completeCam->activeSelf());
    EXPECT_EQ(analytics.events.back(), "LevelFail6");
    clock->frames(11);
    EXPECT_EQ(video.showsOf("video"), 0);
    clock->frames(1); // 2.2 s
    EXPECT_EQ(video.showsOf("video"), 1);
    EXPECT_EQ(ads.bannerShows() - banners, 4);
    EXPECT_TRUE(gm().failDummyPanel->activeSelf());
    clock->frames(6); // 2.3 s
    EXPECT_FALSE(gm().failDummyPanel->activeSelf());
    // Later contacts are ignored; the stored record is untouched by a failure.
    hit();
    EXPECT_EQ(Crash::failIndex, 3);
    EXPECT_EQ(store.readInt("LevelPlayed"), 0);
}

TEST_F(CrashTest, FailureOnLevelOneShowsNoFullScreenBreak) {
    play(1);
    for (int i = 0; i < 3; ++i) {
        hit();
        runGame(1.5);
    }
    // Makes 2.5 s after the third hit, beyond the 2.2 s at which other levels show the video.
    runGame(1.0);
    EXPECT_TRUE(gm().GpPannels[1]->activeSelf());
    EXPECT_EQ(video.showsOf("video"), 0);
}

TEST_F(CrashTest, ThirdHitAfterParkingIsNotAFailure) {
    play(6);
    hit();
    runGame(1.5);
    hit();
    runGame(1.5);
    // Set by hand in place of a real parking. From here a hit must no longer fail the level, and
    // the 3.0 s below are longer than the 2.0 s a failure takes to show its panel.
    game::Complete::COMPLETE = true;
    hit();
    EXPECT_FALSE(Crash::FAIL);
    runGame(3.0);
    EXPECT_FALSE(gm().GpPannels[1]->activeSelf());
    hit();
    EXPECT_EQ(Crash::failIndex, 3);
    EXPECT_FALSE(crash().isColliding);
}

TEST_F(CrashTest, HazardBlinksThroughItsMaterialsThenTakesTheFirstPartsMaterial) {
    play(6);
    SceneObject& hazard = obj("Hazard");
    auto& blinker = *hazard.get<game::HurdleBlinker>();
    EXPECT_EQ(blinker.childCount, 4);
    EXPECT_EQ(blinker.materialCount, 2);
    auto part = [&](int i) { return hazard.children()[i]->get<engine::MeshRenderer>()->material; };
    // Kept before the hit, because the blinking overwrites the material of every part.
    const auto cone = part(0);
    hit();
    EXPECT_EQ(part(0)->name, "FlashA");
    // 2 materials x 4 parts x 6 passes = 48 steps of two frames (0.033 s) each.
    clock->frames(95);
    EXPECT_EQ(part(3)->name, "FlashB");
    clock->frames(1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(part(i), cone) << i;
}

// The coin object itself stays active, since its effect is a child and would vanish with it. The
// meshes are hidden instead, and the collider is turned off so that physics cannot report the coin
// again.
TEST_F(CrashTest, CoinIsTakenOnce) {
    play(6);
    enter("Coin");
    SceneObject& coin = obj("Coin");
    EXPECT_FALSE(coin.get<engine::MeshRenderer>()->enabled());
    EXPECT_FALSE(obj("Shine").get<engine::MeshRenderer>()->enabled());
    EXPECT_TRUE(obj("Effect").activeSelf());
    EXPECT_TRUE(obj("Effect").get<engine::ParticleEffect>()->isPlaying());
    EXPECT_FALSE(coin.get<engine::BoxCollider>()->enabled());
    EXPECT_EQ(plays("coin"), 1);
}

TEST_F(CrashTest, ContainerLiftFiresOnceAndReleasesTheCarAndGear) {
    play(6);
    enter("Lift");
    EXPECT_FLOAT_EQ(body().drag(), 100.0f);
    EXPECT_TRUE(obj("Lift").get<engine::Animation>()->isPlaying());
    EXPECT_TRUE(obj("LiftArrow").activeSelf());
    // Removing the tag is what makes the lift work once; the zone itself stays in place.
    EXPECT_EQ(obj("Lift").tag(), "Untagged");
    EXPECT_FALSE(gm().gearSlider->interactable);
    // A marker value: if the second entry still acted, the drag would jump back to 100.
    body().setDrag(7.0f);
    enter("Lift"); // now untagged
    EXPECT_FLOAT_EQ(body().drag(), 7.0f);
    // The car is let go after 2 s, with its drag back at 0.5, but the gear slider stays locked
    // until 5 s after the entry.
    runGame(2.0);
    EXPECT_FLOAT_EQ(body().drag(), 0.5f);
    EXPECT_FALSE(gm().gearSlider->interactable);
    runGame(3.0);
    EXPECT_TRUE(gm().gearSlider->interactable);
}

TEST_F(CrashTest, ContainersShareOneRememberedMaterial) {
    play(6);
    auto material = [&](const char* name) { return obj(name).get<engine::MeshRenderer>()->material->name; };
    enter("ContainerA");
    EXPECT_EQ(material("ContainerA"), "Glass");
    // The remembered material is a single slot, so entering B before leaving A replaces BoxA with
    // BoxB. Both containers then get BoxB back on leaving.
    enter("ContainerB");
    leave("ContainerA");
    leave("ContainerB");
    EXPECT_EQ(material("ContainerA"), "BoxB");
    EXPECT_EQ(material("ContainerB"), "BoxB");
}

TEST_F(CrashTest, GateAndAnimationZonesPlayTheirPropsOnce) {
    play(2);
    enter("GateZone");
    EXPECT_TRUE(obj("Gate").get<engine::Animation>()->isPlaying());
    EXPECT_FALSE(obj("GateZone").activeSelf());
    // Shown by hand, so that the crane zone has a hint to take away on level 2.
    gm().hands[1]->setActive(true);
    enter("CraneZone");
    EXPECT_TRUE(obj("Crane").get<engine::Animation>()->isPlaying());
    EXPECT_FALSE(gm().hands[1]->activeSelf()); // level 2's brake hint goes with it
    // The two zones disarm differently: the gate's object is switched off, while the crane's stays
    // active and loses only its collider.
    EXPECT_FALSE(obj("CraneZone").get<engine::BoxCollider>()->enabled());
}

TEST_F(CrashTest, HintZoneByLevel) {
    play(2);
    enter("Hint");
    EXPECT_TRUE(gm().hands[1]->activeSelf());
    EXPECT_TRUE(obj("Hint").get<engine::BoxCollider>()->enabled()); // stays armed on level 2
}

TEST_F(CrashTest, HintZoneOnLevelFourStartsTheSteeringDemoOnce) {
    play(4);
    enter("Hint");
    EXPECT_TRUE(gm().hands[2]->activeSelf());
    // Time slows to a tenth for the steering demo, and the zone is disarmed, unlike on level 2.
    EXPECT_DOUBLE_EQ(engine::Time::timeScale(), 0.1);
    EXPECT_FALSE(obj("Hint").get<engine::BoxCollider>()->enabled());
}

TEST_F(CrashTest, HintZoneOnLevelFiveShowsTheRightTurnHandForTwoSeconds) {
    play(5);
    enter("Hint");
    EXPECT_TRUE(gm().hands[6]->activeSelf());
    runGame(2.0);
    EXPECT_FALSE(gm().hands[6]->activeSelf());
}

TEST_F(CrashTest, FirstParkingStopsTheCarForThreeSeconds) {
    play(6);
    enter("FirstParkingZone");
    EXPECT_TRUE(crash().find_parking_panel->activeSelf());
    EXPECT_FALSE(obj("FirstParkingZone").get<engine::BoxCollider>()->enabled());
    EXPECT_TRUE(obj("ParkingArrow").activeSelf());
    EXPECT_FALSE(obj("ParkingMark").activeSelf());
    // The car is held by heavy drag, not by making it kinematic as a pause does. After 3 s the
    // drag returns to 0.5.
    EXPECT_FLOAT_EQ(body().drag(), 100.0f);
    runGame(3.0);
    EXPECT_FALSE(crash().find_parking_panel->activeSelf());
    EXPECT_FLOAT_EQ(body().drag(), 0.5f);
}

TEST_F(CrashTest, BrakeZoneStartsTheBrakeDemoAndItsPropSwitch) {
    play(6);
    enter("BrakeZone");
    EXPECT_TRUE(gm().hands[1]->activeSelf());
    EXPECT_TRUE(obj("StopSign").activeSelf());
    EXPECT_EQ(store.readInt("CONTROLS"), 0);
    // The hint leaves within four game seconds without any input.
    runGame(4.0);
    EXPECT_FALSE(gm().hands[1]->activeSelf());
}

// An unknown tag must write nothing to the store and leave the collider armed.
TEST_F(CrashTest, UntaggedZoneDoesNothing) {
    play(6);
    const auto writes = store.history().size();
    enter("Plain");
    EXPECT_EQ(store.history().size(), writes);
    EXPECT_TRUE(obj("Plain").get<engine::BoxCollider>()->enabled());
}

} // namespace
} // namespace gameplaytest
