// A kerb behaves the same for every car at every speed: a lane kerb stops
// the car at its face and is a hit; a kerb stone is driven over, on the
// springs, with no hit, and the wheels stay on top of it.

#include "GameplaySceneFixture.h"

#include "content/cars/CarBody.h"
#include "content/cars/CarCatalog.h"
#include "content/gameplay/LevelTemplates.h"
#include "drive/Car.h"
#include "engine/physics/Rigidbody.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using Pedal = drive::DriverInput::Pedal;

struct KerbRun {
    int car;       // catalog index
    float kmh;     // approach speed; 0: the car's top speed
    bool laneKerb; // 45 cm "FailObject" kerb, or a 12 cm kerb stone
};

class KerbTest : public testsupport::GameplaySceneFixture, public ::testing::WithParamInterface<KerbRun> {};

constexpr float kerbZ = 14;

TEST_P(KerbTest, SameResultForEveryCarAtEverySpeed) {
    const KerbRun r = GetParam();
    content::LevelData level;
    level.number = 1;
    level.bay = {{25, 0, -25}, 0, {3, 5.5f}};
    level.drivingLine = {{{25, -25}, 0, 3.0f, false}};
    content::PropData kerb;
    kerb.kind = content::PropKind::Block;
    kerb.position = {0, 0, kerbZ};
    kerb.size = r.laneKerb ? glm::vec3(8, 0.45f, 0.4f) : glm::vec3(8, 0.12f, 0.4f);
    kerb.material = "kerb";
    if (r.laneKerb) kerb.tag = "FailObject";
    level.props.push_back(kerb);
    store.writeInt("LEVELNUMBER", 1);
    store.writeInt("CurrentPlayer", r.car);
    engine->scenes().registerScene(2, "gameplay", [level](engine::Scene& s) {
        content::buildGameplayScene(s);
        s.find("GameController")->get<game::GameManager>()->Levels[0] = content::levelPrefab(level);
    });
    engine->scenes().loadNow(2);
    clock->frames(60);
    engine::SceneObject& car = *gm().Player;
    auto& driven = *car.get<drive::Car>();
    const float target = r.kmh > 0 ? r.kmh : driven.topSpeed();
    driven.setTopSpeed(target);
    const auto dims = content::carDimensions(content::CarCatalog::shipped().at(r.car));
    // Far enough back to reach the speed first.
    const float start = std::min(kerbZ - dims.halfLength - 1.0f, kerbZ - dims.halfLength - target * target / 60.0f - 2.0f);
    car.transform().localPosition.z = start;
    clock->frames(30);
    const float restY = car.transform().position().y;

    drive::DriverInput::press(Pedal::Accelerate);
    float fastest = 0, highest = restY, sunk = 0;
    for (int i = 0; i < 60 * 12; ++i) {
        clock->frames(1);
        fastest = std::max(fastest, driven.speedKmh());
        highest = std::max(highest, car.transform().position().y);
        // How far a drawn wheel over the kerb reaches into it.
        for (int w = 0; w < 4; ++w) {
            const engine::SceneObject* wheel = driven.wheel(w);
            const glm::vec3 at = wheel->transform().position();
            if (std::abs(at.z - kerbZ) < 0.15f)
                sunk = std::max(sunk, kerb.size->y - (at.y - driven.tuning().wheelRadius));
        }
        if (car.transform().position().z > kerbZ + dims.halfLength + 3) break;
    }
    const float z = car.transform().position().z;
    EXPECT_GT(fastest, target * 0.85f) << "reached its approach speed";
    if (r.laneKerb) {
        EXPECT_LT(z + dims.halfLength, kerbZ - 0.2f + 0.25f) << "stopped at the kerb's face";
        EXPECT_LT(highest - restY, 0.08f) << "without climbing it";
        EXPECT_EQ(game::Crash::failIndex, 1) << "one hit";
    } else {
        EXPECT_GT(z, kerbZ + dims.halfLength) << "over it";
        EXPECT_GT(highest - restY, 0.03f) << "the body rises as the wheels go over";
        EXPECT_LT(sunk, 0.04f) << "the wheels stay on top of the stone";
        EXPECT_EQ(game::Crash::failIndex, 0) << "a kerb stone is no hazard";
    }
}

std::vector<KerbRun> runs() {
    std::vector<KerbRun> out;
    for (bool lane : {true, false})
        for (int car = 0; car < 5; ++car)
            for (float kmh : {5.0f, 10.0f, 20.0f, 0.0f}) out.push_back({car, kmh, lane});
    return out;
}

INSTANTIATE_TEST_SUITE_P(FiveCarsFourSpeeds, KerbTest, ::testing::ValuesIn(runs()), [](const auto& info) {
    const KerbRun& r = info.param;
    return std::string(r.laneKerb ? "LaneKerb" : "KerbStone") + "_Car" + std::to_string(r.car) + "_" +
           (r.kmh > 0 ? std::to_string(static_cast<int>(r.kmh)) + "kmh" : std::string("Top"));
});

} // namespace
