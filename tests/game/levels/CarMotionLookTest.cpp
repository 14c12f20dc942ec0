// How the drivable car looks in motion on the real gameplay scene, played by
// fingers on the on-screen controls through hit testing: the drawn wheels
// roll as far as the car goes and the front pair turns with the steering,
// and the drawn body dips under braking and leans out of a turn, on top of
// what the chassis itself does; a hard stop leaves skid marks that fade and
// a puff of smoke, a hit raises dust, and the bay glows once parked in.

#include "GameplaySceneFixture.h"

#include "content/gameplay/BayGlow.h"
#include "content/gameplay/CarEffects.h"
#include "drive/Car.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/TouchReach.h"
#include "engine/ui/Ui.h"
#include "support/Fingers.h"

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <optional>

namespace {

using engine::SceneObject;

class CarMotionLook : public testsupport::GameplaySceneFixture {
protected:
    void TearDown() override {
        for (int f = 0; f < 4; ++f) lift(f);
        GameplaySceneFixture::TearDown();
    }
    // A finger on the control, which must be in reach: a covered or dead
    // control fails here.
    void press(int finger, const std::string& path) {
        SceneObject* o = scene().find("Canvas/" + path);
        ASSERT_TRUE(o) << path;
        const auto why = engine::TouchReach::atCentre(*o);
        ASSERT_TRUE(why.reaches()) << path << " is out of the finger's reach: " << why.why();
        down_[finger] = engine::Ui::rectOf(*o).centre();
        fingers.down(finger, *down_[finger]);
    }
    void lift(int finger) {
        if (!down_[finger]) return;
        fingers.up(finger, *down_[finger]);
        down_[finger].reset();
    }
    drive::Car& car() { return *gm().Player->get<drive::Car>(); }
    // The wheel's drawn mesh (the "Tyre" under the wheel object).
    SceneObject& tyre(int wheel) {
        SceneObject* w = car().wheel(wheel);
        EXPECT_TRUE(w);
        for (SceneObject* c : w->children())
            if (c->name() == "Tyre") return *c;
        throw std::runtime_error("wheel " + std::to_string(wheel) + " has no drawn tyre");
    }
    // The drawn mesh's axes in the car's own frame.
    glm::mat3 inCar(SceneObject& o) {
        return glm::mat3(glm::inverse(car().object().transform().worldMatrix()) * o.transform().worldMatrix());
    }

    testsupport::Fingers fingers{*clock};
    std::optional<glm::vec2> down_[4];
};

TEST_F(CarMotionLook, TheWheelsRollAsFarAsTheCarGoesAndTheFrontPairSteers) {
    play(7);
    fingers.frames(30);
    const float radius = car().tuning().wheelRadius;
    // Rolling: the rear wheel's drawn mesh turns about its axle by the
    // distance over the radius.
    press(1, "Hud/Controls/DriveSet/Accelerator");
    float turned = 0, went = 0;
    glm::vec3 last = car().transform().position();
    glm::vec3 spoke = inCar(tyre(2)) * glm::vec3(0, 1, 0);
    for (int i = 0; i < 100; ++i) {
        fingers.frames();
        const glm::vec3 now = car().transform().position();
        went += glm::length(now - last);
        last = now;
        const glm::vec3 next = inCar(tyre(2)) * glm::vec3(0, 1, 0);
        turned += std::atan2(glm::cross(spoke, next).x, glm::dot(spoke, next));
        spoke = next;
    }
    ASSERT_GT(car().speedKmh(), 10) << "the pedal did not drive the car";
    EXPECT_NEAR(std::abs(turned), went / radius, 0.1f * went / radius)
        << "the wheel turned " << turned << " rad over " << went << " m";
    // Forwards, the top of the wheel goes forwards: about the axle (+X), a positive turn.
    EXPECT_GT(turned, 0);

    // Steering: the front wheels' drawn meshes point where the package
    // steers them, to the right with the right button; the rear pair stays straight.
    press(2, "Hud/Controls/RightBtn");
    fingers.frames(20);
    const float steer = car().wheelSteerDegrees();
    EXPECT_GT(steer, 5) << "the right button did not steer right";
    for (int w = 0; w < 4; ++w) {
        const glm::vec3 nose = inCar(tyre(w)) * glm::vec3(0, 0, 1);
        // The left wheels' meshes face backwards (rim outwards): their own Z runs back.
        const float sign = w % 2 == 0 ? -1.0f : 1.0f;
        const float yaw = glm::degrees(std::atan2(sign * nose.x, sign * nose.z));
        if (w < 2)
            EXPECT_NEAR(yaw, steer, 1.0f) << "front wheel " << w;
        else
            EXPECT_NEAR(yaw, 0.0f, 0.5f) << "rear wheel " << w;
    }
    lift(2);
    lift(1);
}

TEST_F(CarMotionLook, TheBodyDipsUnderBrakingAndLeansOutOfATurnOnTopOfTheChassis) {
    play(7);
    fingers.frames(30);
    EXPECT_NEAR(glm::length(car().bodyPoseDegrees()), 0.0f, 0.3f) << "standing, the body leans";
    press(1, "Hud/Controls/DriveSet/Accelerator");
    float liftedNose = 0;
    for (int i = 0; i < 120; ++i) {
        fingers.frames();
        liftedNose = std::min(liftedNose, car().bodyPoseDegrees().x);
    }
    EXPECT_LT(liftedNose, -0.5f) << "pulling away, the nose did not rise";
    ASSERT_GT(car().speedKmh(), 15);

    // Into a right turn: the body leans left, out of it.
    press(2, "Hud/Controls/RightBtn");
    float leanLeft = 0;
    for (int i = 0; i < 40; ++i) {
        fingers.frames();
        leanLeft = std::max(leanLeft, car().bodyPoseDegrees().y);
    }
    lift(2);
    EXPECT_GT(leanLeft, 0.5f) << "turning right, the body did not lean out of the turn";

    // A hard stop: the nose dips, and the drawn body shows it over the chassis's own pitch.
    lift(1);
    press(3, "Hud/Controls/DriveSet/Brake");
    float dip = 0, bodyPitch = 0, chassisPitch = 0;
    SceneObject* pose = car().object().find("BodyPose");
    ASSERT_TRUE(pose);
    for (int i = 0; i < 40; ++i) {
        fingers.frames();
        const float now = car().bodyPoseDegrees().x;
        if (now > dip) {
            dip = now;
            const glm::vec3 bodyNose = glm::mat3(pose->transform().worldMatrix()) * glm::vec3(0, 0, 1);
            const glm::vec3 carNose = glm::mat3(car().object().transform().worldMatrix()) * glm::vec3(0, 0, 1);
            bodyPitch = glm::degrees(std::asin(-bodyNose.y));
            chassisPitch = glm::degrees(std::asin(-carNose.y));
        }
    }
    EXPECT_GT(dip, 1.5f) << "braking hard, the nose did not dip";
    EXPECT_LT(dip, 6.0f) << "a stop, not a somersault";
    EXPECT_NEAR(bodyPitch - chassisPitch, dip, 0.3f) << "the drawn body does not show the dip";
    // Stopped, it settles back.
    fingers.frames(120);
    EXPECT_NEAR(std::abs(car().speedKmh()), 0.0f, 0.5f);
    EXPECT_LT(glm::length(car().bodyPoseDegrees()), 0.5f) << "the body stays leaning once stopped";
    lift(3);
}

TEST_F(CarMotionLook, AHardStopLeavesSkidMarksThatFadeAndAPuffOfSmoke) {
    play(7);
    fingers.frames(30);
    auto* fx = car().object().get<content::gameplay::CarEffects>();
    ASSERT_TRUE(fx);
    press(1, "Hud/Controls/DriveSet/Accelerator");
    fingers.frames(150);
    ASSERT_GT(car().speedKmh(), 18);
    EXPECT_EQ(fx->liveMarks(), 0) << "pulling away on grip left marks";
    lift(1);
    press(2, "Hud/Controls/DriveSet/Brake");
    bool smoked = false;
    for (int i = 0; i < 60; ++i) {
        fingers.frames();
        smoked = smoked || !fx->smoke->particles().empty();
    }
    lift(2);
    EXPECT_TRUE(smoked) << "no puff of smoke from the hard stop";
    const int laid = fx->liveMarks();
    EXPECT_GE(laid, 4) << "braking hard from " << car().speedKmh() << " km/h left no marks";
    // On the ground, under the car's track, behind where it stopped.
    const glm::vec3 stop = car().transform().position();
    const glm::vec3 nose = glm::mat3(car().object().transform().worldMatrix()) * glm::vec3(0, 0, 1);
    for (int i = 0; i < fx->marks.count(); ++i) {
        SceneObject& m = *fx->marks[i];
        if (!m.activeSelf()) continue;
        const glm::vec3 at = m.transform().position();
        EXPECT_NEAR(at.y, 0.012f, 0.03f) << "a mark off the ground";
        const glm::vec3 d = at - stop;
        EXPECT_LT(glm::dot(d, nose), 1.5f) << "a mark ahead of the stopped car";
        EXPECT_LT(glm::length(d - nose * glm::dot(d, nose)), car().tuning().track) << "a mark off the car's track";
    }
    // They fade out and go, every quad hidden again.
    fingers.frames(static_cast<int>(content::gameplay::CarEffects::markLife * 60) + 30);
    EXPECT_EQ(fx->liveMarks(), 0);
    for (int i = 0; i < fx->marks.count(); ++i) EXPECT_FALSE(fx->marks[i]->activeSelf());
}

TEST_F(CarMotionLook, AHitRaisesDustAtTheEndThatMetIt) {
    play(2);
    fingers.frames(30);
    auto* fx = car().object().get<content::gameplay::CarEffects>();
    ASSERT_TRUE(fx);
    car().setTopSpeed(24);
    press(1, "Hud/Controls/DriveSet/Accelerator");
    ASSERT_TRUE(clock->runUntil([] { return game::Crash::failIndex > 0; }, 20.0)) << "the car met nothing";
    lift(1);
    EXPECT_GE(fx->dustBursts(), 1) << "the hit raised no dust";
    fingers.frames(2);
    const auto& dust = fx->dust->particles();
    ASSERT_FALSE(dust.empty());
    // In front of the car, which drove nose first into it.
    const glm::vec3 nose = glm::mat3(car().object().transform().worldMatrix()) * glm::vec3(0, 0, 1);
    const glm::vec3 centre = car().transform().position();
    EXPECT_GT(glm::dot(dust.front().position - centre, nose), car().tuning().chassisSize.z * 0.4f);
}

} // namespace

namespace {

TEST_F(CarMotionLook, TheBayGlowsOnceTheCarIsParkedInIt) {
    play(1, true);
    fingers.frames(30);
    SceneObject* glow = nullptr;
    for (const auto& o : scene().objects())
        if (o->name() == "Glow" && o->parent() && o->parent()->name() == "Bay" && !o->destroying()) glow = o.get();
    ASSERT_TRUE(glow) << "the bay has no glow";
    EXPECT_FALSE(glow->activeInHierarchy()) << "the bay glows before the park";
    ASSERT_TRUE(clock->runUntil([] { return game::Complete::COMPLETE; }, 60.0)) << autopilot()->describe();
    fingers.frames(6);
    ASSERT_TRUE(glow->activeInHierarchy()) << "parked, the bay does not glow";
    // It flashed up and settles to a steady glow, which then holds (a still
    // frame draws nothing again).
    const auto* floor = glow->children().front()->get<engine::MeshRenderer>();
    ASSERT_TRUE(floor && floor->material);
    float brightest = 0;
    for (int i = 0; i < 30; ++i) {
        fingers.frames();
        brightest = std::max(brightest, floor->material->color.a);
    }
    EXPECT_GT(brightest, content::gameplay::BayGlow::steady + 0.1f) << "no flash at the park";
    fingers.frames(60);
    const float settled = floor->material->color.a;
    EXPECT_NEAR(settled, content::gameplay::BayGlow::steady, 0.01f);
    fingers.frames(60);
    EXPECT_EQ(floor->material->color.a, settled);
}

} // namespace
