// Each shipped car, driven the way the player drives it (the on-screen
// pedals and steering buttons, touched through hit testing, with the drag
// values the pedals set), feels like a small car in a car park: a modest
// top speed reached in a few seconds, a short stop and a tight turn.

#include "GameplaySceneFixture.h"

#include "content/cars/CarBody.h"
#include "content/cars/CarCatalog.h"
#include "content/cars/CarColliders.h"
#include "content/gameplay/LevelTemplates.h"
#include "drive/Car.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Ui.h"

#include <cmath>
#include <cstdio>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace {

class CarFeel : public testsupport::GameplaySceneFixture, public ::testing::WithParamInterface<int> {
protected:
    // Touches the middle of a shown control; the hit test must find it.
    glm::vec2 press(const char* path, int finger) {
        engine::SceneObject* o = scene().find(path);
        EXPECT_NE(o, nullptr) << path;
        const glm::vec2 at = engine::Ui::rectOf(*o).centre();
        engine::SceneObject* front = engine::Ui::hitTest(at);
        EXPECT_EQ(front, o) << path << " is covered by " << (front ? front->name() : std::string("nothing"));
        engine::Ui::pointerDown(finger, at);
        return at;
    }
};

TEST_P(CarFeel, DrivesLikeASmallCarInACarPark) {
    content::LevelData level;
    level.number = 6; // no tutorial hides a pedal here
    level.bay = {{25, 0, -25}, 0, {3, 5.5f}};
    level.drivingLine = {{{25, -25}, 0, 3.0f, false}};
    store.writeInt("LEVELNUMBER", 6);
    store.writeInt("CurrentPlayer", GetParam());
    engine->scenes().registerScene(2, "gameplay", [level](engine::Scene& s) {
        content::buildGameplayScene(s);
        s.find("GameController")->get<game::GameManager>()->Levels[5] = content::levelPrefab(level);
    });
    engine->scenes().loadNow(2);
    clock->frames(60);
    engine::SceneObject& car = *gm().Player;
    auto& driven = *car.get<drive::Car>();
    car.transform().localPosition.z = -40;
    clock->frames(30);

    const glm::vec2 go = press("Canvas/Hud/Controls/DriveSet/Accelerator", 1);
    int frames = 0;
    while (driven.speedKmh() < driven.topSpeed() * 0.95f && frames < 60 * 15) {
        clock->frames(1);
        ++frames;
    }
    const float toTop = frames / 60.0f;
    clock->runGame(1.0);
    const float top = driven.speedKmh();
    engine::Ui::pointerUp(1, go);
    const glm::vec3 from = car.transform().position();
    const glm::vec2 stop = press("Canvas/Hud/Controls/DriveSet/Brake", 2);
    clock->runUntil([&] { return driven.speedKmh() < 0.1f; }, 10);
    const float stopping = glm::length(car.transform().position() - from);
    engine::Ui::pointerUp(2, stop);

    // Full lock at a walking pace (the pedal touched on and off to hold
    // about 6 km/h), in the open: the circle the body sweeps.
    car.transform().localPosition = {0, car.transform().localPosition.y, -30};
    clock->frames(30);
    const glm::vec2 right = press("Canvas/Hud/Controls/RightBtn", 3);
    bool down = false;
    glm::vec3 lo{1e9f}, hi{-1e9f};
    for (int i = 0; i < 60 * 20; ++i) {
        const bool want = driven.speedKmh() < 6.0f;
        if (want && !down) press("Canvas/Hud/Controls/DriveSet/Accelerator", 1);
        if (!want && down) engine::Ui::pointerUp(1, go);
        down = want;
        clock->frames(1);
        if (i > 60 * 6) {
            lo = glm::min(lo, car.transform().position());
            hi = glm::max(hi, car.transform().position());
        }
    }
    if (down) engine::Ui::pointerUp(1, go);
    engine::Ui::pointerUp(3, right);
    const float circle = ((hi.x - lo.x) + (hi.z - lo.z)) * 0.5f + driven.tuning().track + driven.tuning().wheelWidth;
    std::printf("[ feel ] %-7s top %.1f km/h, 95%% of it in %.1f s, stops from it in %.1f m, turning circle %.1f m\n",
                driven.tuning().name.c_str(), top, toTop, stopping, circle);
    EXPECT_NEAR(top, driven.tuning().topSpeed, 1.0f) << "the pedal's drag still lets it reach its top speed";
    EXPECT_GE(driven.tuning().topSpeed, 20.0f);
    EXPECT_LE(driven.tuning().topSpeed + 5, 40.0f) << "reverse (the top speed plus 5) stays a car park's pace";
    EXPECT_GT(toTop, 1.8f) << "not a racing start";
    EXPECT_LT(toTop, 4.5f);
    EXPECT_LT(stopping, 6.0f);
    EXPECT_GT(circle, 8.5f);
    EXPECT_LT(circle, 12.5f);
}

// The vehicle package's own chassis (used where a car has no colliders of
// its own) is the lower body the game gives every car.
TEST_P(CarFeel, TheTuningsChassisIsTheBodysLowerBox) {
    const auto& catalog = content::CarCatalog::shipped();
    const content::CarInfo& info = catalog.at(GetParam());
    const drive::CarTuning t = drive::CarTuning::load(catalog.tuningPath(info));
    const content::CarDimensions d = content::carDimensions(info);
    const float lower = d.belt - content::kerbStoneClearance;
    EXPECT_NEAR(t.chassisSize.x, d.halfWidth * 2, 0.01f) << info.id;
    EXPECT_NEAR(t.chassisSize.y, lower, 0.01f) << info.id;
    EXPECT_NEAR(t.chassisSize.z, d.halfLength * 2, 0.01f) << info.id;
    EXPECT_NEAR(t.chassisCentre.y, content::kerbStoneClearance + lower * 0.5f - t.rideHeight(), 0.01f) << info.id;
    EXPECT_LE(d.halfWidth, content::parkingReach.x) << "fits every bay's goal";
    EXPECT_LE(d.halfLength, content::parkingReach.y);
}

INSTANTIATE_TEST_SUITE_P(EveryCar, CarFeel, ::testing::Range(0, 5));

} // namespace
