// The parking aids on a real car: where the guide lines say the corners
// go, the sensors' beep timing, and what they measure against real props.

#include "GameplaySceneFixture.h"

#include "content/cars/CarBody.h"
#include "content/cars/CarCatalog.h"
#include "content/gameplay/GuideLines.h"
#include "content/gameplay/GuidePath.h"
#include "content/gameplay/LevelTemplates.h"
#include "content/gameplay/ParkingSensors.h"
#include "content/gameplay/SensorArcs.h"
#include "drive/Car.h"
#include "engine/ui/Slider.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using content::gameplay::GuideLinePoints;
using content::gameplay::GuideShape;
using content::gameplay::ParkingSensors;
using Pedal = drive::DriverInput::Pedal;

// Which way the far ends swing, for each gear and lock: backing with the
// wheels to the right swings the tail right, as driving forward does the nose.
TEST(GuidePath, TheFarEndsSwingTheWayTheCornersWillGo) {
    const GuideShape car;
    struct Case {
        float steer;
        bool backwards;
        float side; // sign of the far ends' sideways offset, 0 straight
    } cases[] = {{0, true, 0}, {0, false, 0}, {30, true, 1}, {-30, true, -1}, {30, false, 1}, {-30, false, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "steer " << c.steer << (c.backwards ? " in R" : " in D"));
        const GuideLinePoints p = content::gameplay::guidePath(car, c.steer, c.backwards);
        ASSERT_EQ(p.left.size(), 17u);
        const float startZ = c.backwards ? car.rearZ : car.frontZ;
        EXPECT_FLOAT_EQ(p.left.front().y, startZ);
        EXPECT_FLOAT_EQ(p.right.front().x, car.halfWidth);
        const float shift = (p.left.back().x + car.halfWidth + p.right.back().x - car.halfWidth) * 0.5f;
        if (c.side == 0) EXPECT_NEAR(shift, 0, 1e-4f);
        else EXPECT_GT(shift * c.side, 0.5f);
        // They run away from the car, 4 m along each corner's own path.
        for (const auto* line : {&p.left, &p.right}) {
            float length = 0;
            for (std::size_t i = 1; i < line->size(); ++i) length += glm::distance((*line)[i], (*line)[i - 1]);
            EXPECT_NEAR(length, content::gameplay::guideReach, 0.02f);
            EXPECT_LT(std::abs(line->back().y - startZ), content::gameplay::guideReach + 1e-3f);
            EXPECT_GT((line->back().y - startZ) * (c.backwards ? -1.0f : 1.0f), 1.0f) << "heads off the car's end";
        }
    }
}

TEST(ParkingSensorTiming, TheBeepsQuickenFromASecondToASteadyTone) {
    struct Case {
        float gap, interval;
    } cases[] = {{5.0f, -1}, {1.5f, -1}, {1.4999f, 1.0f}, {0.9f, 0.575f}, {0.3f, 0.15f}, {0.2999f, 0}, {0.0f, 0}};
    for (const Case& c : cases) EXPECT_NEAR(ParkingSensors::intervalFor(c.gap), c.interval, 1e-3f) << c.gap;
    float last = 2;
    for (float g = 1.49f; g > 0.3f; g -= 0.01f) {
        EXPECT_LT(ParkingSensors::intervalFor(g), last) << "nearer is never slower, at " << g;
        last = ParkingSensors::intervalFor(g);
    }
    using content::gameplay::SensorArcs;
    EXPECT_EQ(SensorArcs::litBands(2.0f), 0);
    EXPECT_EQ(SensorArcs::litBands(1.2f), 1);
    EXPECT_EQ(SensorArcs::litBands(0.7f), 2);
    EXPECT_EQ(SensorArcs::litBands(0.2f), 3);
}

class ParkingAids : public testsupport::GameplaySceneFixture {
protected:
    // Level 1 replaced by an open lot with a barrier across the way behind
    // the car and a post off to its left.
    void open(float barrierZ, std::vector<content::PropData> more = {}) {
        content::LevelData level;
        level.number = 1;
        level.bay = {{25, 0, 25}, 0, {3, 5.5f}};
        level.drivingLine = {{{25, 25}, 0, 3.0f, false}};
        content::PropData barrier;
        barrier.kind = content::PropKind::Block;
        barrier.material = "concrete";
        barrier.position = {0, 0, barrierZ};
        barrier.size = glm::vec3(6, 1.0f, 0.4f);
        level.props.push_back(barrier);
        for (const auto& p : more) level.props.push_back(p);
        store.writeInt("LEVELNUMBER", 1);
        engine->scenes().registerScene(2, "gameplay", [level](engine::Scene& s) {
            content::buildGameplayScene(s);
            s.find("GameController")->get<game::GameManager>()->Levels[0] = content::levelPrefab(level);
        });
        engine->scenes().loadNow(2);
        clock->frames(60);
    }
    engine::SceneObject& car() { return *gm().Player; }
    ParkingSensors& sensors() { return *car().get<ParkingSensors>(); }
    content::gameplay::GuideLines& lines() { return *scene().find("GuideLines")->get<content::gameplay::GuideLines>(); }
    void gear(int g) {
        gm().gearSlider->setValue(static_cast<float>(g));
        clock->frames(2);
    }
};

// How far a point lies from the line through the pieces' centres, on the ground.
float offLine(const std::vector<glm::vec3>& pieces, glm::vec3 p) {
    float best = 1e9f;
    const glm::vec2 q{p.x, p.z};
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        const glm::vec2 a{pieces[i - 1].x, pieces[i - 1].z}, b{pieces[i].x, pieces[i].z};
        const float t = glm::clamp(glm::dot(q - a, b - a) / glm::dot(b - a, b - a), 0.0f, 1.0f);
        best = std::min(best, glm::distance(q, a + (b - a) * t));
    }
    return best;
}

// Full lock to the right, backing: the rear right corner of the real car
// rolls along the right line drawn before it moved.
TEST_F(ParkingAids, TheRearCornerRollsAlongItsGuideLine) {
    open(-30);
    gear(1);
    drive::DriverInput::press(Pedal::SteerRight);
    clock->frames(90); // the wheels reach their lock
    ASSERT_EQ(lines().showing(), -1);
    ASSERT_GT(lines().farRight().x, 0.5f) << "the lines bend right";
    auto capture = [&] {
        std::vector<glm::vec3> out;
        for (int i = 0; i < content::gameplay::GuideLines::segmentsPerLine; ++i)
            out.push_back(scene().find("GuideLines/Right" + std::to_string(i))->transform().position());
        return out;
    };
    std::vector<glm::vec3> drawn = capture();
    const GuideShape shape = content::gameplay::guideShapeOf(car());
    const float road = -car().get<drive::Car>()->tuning().rideHeight();
    auto corner = [&] { return glm::vec3(car().transform().worldMatrix() * glm::vec4(shape.halfWidth, road, shape.rearZ, 1)); };
    const glm::vec3 start = corner();

    bool pressed = false;
    float travelled = 0, worst = 0;
    glm::vec3 last = start;
    for (int f = 0; f < 60 * 12 && travelled < 3.0f; ++f) {
        // At a walking pace, where the wheels keep their full lock.
        const bool slow = std::abs(car().get<drive::Car>()->speedKmh()) < 3;
        if (slow && !pressed) drive::DriverInput::press(Pedal::Reverse);
        if (!slow && pressed) drive::DriverInput::release(Pedal::Reverse);
        pressed = slow;
        clock->frames(1);
        const glm::vec3 now = corner();
        travelled += glm::distance(glm::vec2(now.x, now.z), glm::vec2(last.x, last.z));
        last = now;
        // The lines as they stand once the car rolls at its pace (the
        // lock eases a little with speed, and the lines with it).
        if (travelled < 0.15f) drawn = capture();
        else worst = std::max(worst, offLine(drawn, now));
    }
    if (pressed) drive::DriverInput::release(Pedal::Reverse);
    drive::DriverInput::release(Pedal::SteerRight);
    EXPECT_GT(travelled, 2.5f) << "the car backed";
    EXPECT_LT(worst, 0.2f) << "the corner strayed from its line";
    const glm::vec3 drawnEnd = drawn[11];
    EXPECT_GT(glm::distance(glm::vec2(start.x, start.z), glm::vec2(drawnEnd.x, drawnEnd.z)), 2.5f);
}

// The sectors measure from the body, not the centre: a wall 1 m behind the
// bumper reads 1 m on all three rear sectors, nothing at the front, and the
// sweeps never count as a touch.
TEST_F(ParkingAids, TheRearSectorsMeasureFromTheBumperAndTouchNothing) {
    open(0);
    const GuideShape shape = content::gameplay::guideShapeOf(car());
    // The wall's near face 1 m behind the bumper.
    car().transform().localPosition.z = 0.2f + 1.0f - shape.rearZ;
    clock->frames(30);
    gear(1);
    clock->frames(10);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(sensors().gap(ParkingSensors::rear, k), 1.0f, 0.06f) << "sector " << k;
    EXPECT_GT(sensors().nearest(ParkingSensors::front), ParkingSensors::range);
    EXPECT_NEAR(sensors().beeping(), ParkingSensors::intervalFor(sensors().nearest(ParkingSensors::rear)), 1e-5f);
    clock->frames(120);
    EXPECT_EQ(game::Crash::failIndex, 0);
    // Beeps off in the record: silent, still measuring.
    store.writeInt("SensorBeepsOff", 1);
    clock->frames(2);
    EXPECT_EQ(sensors().beeping(), -1);
    EXPECT_NEAR(sensors().nearest(ParkingSensors::rear), 1.0f, 0.06f);
}

// The sweeps cover the body's height: a boom the bonnet would meet is seen,
// a kerb stone the body passes over is not.
TEST_F(ParkingAids, ABoomAtBonnetHeightIsSeenAndAKerbStoneIsNot) {
    content::PropData boom, kerb;
    boom.kind = kerb.kind = content::PropKind::Block;
    boom.material = kerb.material = "concrete";
    boom.position = {0, 0.9f, 0};
    boom.size = glm::vec3(6, 0.12f, 0.12f);
    kerb.position = {0, 0, 0};
    kerb.size = glm::vec3(6, 0.12f, 0.3f);
    // About car 0, whose body reaches halfLength either way of its origin.
    const float half = content::carDimensions(content::CarCatalog::shipped().at(0)).halfLength;
    boom.position.z = half + 1.0f + 0.06f;
    kerb.position.z = -half - 0.8f - 0.15f;
    open(-40, {boom, kerb});
    clock->frames(10);
    gear(0);
    EXPECT_NEAR(sensors().nearest(ParkingSensors::front), 1.0f, 0.06f) << "the boom";
    EXPECT_GT(sensors().nearest(ParkingSensors::rear), ParkingSensors::range) << "the kerb stone";
}

} // namespace
