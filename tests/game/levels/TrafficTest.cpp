// Traffic in a level: a real kinematic vehicle on its path in the real
// gameplay scene. It stops for the player's car and goes on once the way is
// clear, a touch with it is a hit, a retry sets it back at the start of its
// path, and the autopilot waits for a gap in it.

#include "GameplaySceneFixture.h"

#include "content/gameplay/LevelTemplates.h"
#include "content/levels/LevelLibrary.h"
#include "engine/core/Notices.h"
#include "drive/Car.h"
#include "engine/ui/Slider.h"
#include "game/props/TrafficCar.h"
#include "support/Fingers.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using Pedal = drive::DriverInput::Pedal;
constexpr int kLevel = 7;

class Traffic : public testsupport::GameplaySceneFixture {
protected:
    // Level 7 as this text: a plain lot, a bay 40 m ahead, and `traffic`.
    void playWith(const std::string& traffic, bool withAutopilot = false) {
        const content::LevelData level = content::parseLevel(
            R"({"number": 7, "props": [], "bay": {"position": [0, 0, 40]}, "drivingLine": [{"at": [0, 20]}, {"at": [0, 40]}],
                "traffic": )" + traffic + "}",
            "007.json");
        store.writeInt("LEVELNUMBER", kLevel);
        engine->scenes().registerScene(2, "gameplay", [level, withAutopilot](engine::Scene& s) {
            content::buildGameplayScene(s);
            s.find("GameController")->get<game::GameManager>()->Levels[kLevel - 1] = content::levelPrefab(level);
            if (withAutopilot) s.create("Autopilot").add<content::Autopilot>(level);
        });
        engine->scenes().loadNow(2);
        clock->frames(2);
    }
    game::TrafficCar& first() {
        engine::SceneObject* t = scene().find("Level7/Traffic");
        EXPECT_NE(t, nullptr);
        return *t->children().front()->get<game::TrafficCar>();
    }
    glm::vec3 at(game::TrafficCar& t) { return t.object().transform().position(); }
    engine::SceneObject& car() { return *gm().Player; }
    bool lampsLit(game::TrafficCar& t) {
        return std::all_of(t.brakeLamps.begin(), t.brakeLamps.end(), [](auto& l) { return l->activeSelf(); });
    }
};

TEST_F(Traffic, StopsForThePlayersCarAndGoesOnWhenItBacksAway) {
    // Across the lane 8 m ahead of the car, from its left.
    playWith(R"([{"path": [[-16, 8], [16, 8]], "speed": 3}])");
    car().transform().localPosition = {0, 0, 8};
    clock->runGame(1.0);
    game::TrafficCar& t = first();
    ASSERT_EQ(t.state(), game::TrafficCar::State::Driving);

    ASSERT_TRUE(clock->runUntil([&] { return t.blocked(); }, 12.0)) << "x " << at(t).x;
    const float stoppedAt = at(t).x;
    clock->runGame(2.0);
    EXPECT_FLOAT_EQ(at(t).x, stoppedAt) << "it stays put while the car is in its way";
    EXPECT_EQ(t.currentSpeed(), 0);
    EXPECT_TRUE(lampsLit(t)) << "its brake lamps are lit while it stands";
    EXPECT_LT(stoppedAt, -1.0f - 2.0f) << "it stops short of the car's side";
    EXPECT_GT(stoppedAt, -1.0f - 2.2f - 3.0f) << "it comes right up to the car first";
    EXPECT_EQ(game::Crash::failIndex, 0) << "waiting for the car is no touch";

    // The player backs away through the gear slider and the pedal.
    gm().gearSlider->setValue(1);
    clock->frames(2);
    drive::DriverInput::press(Pedal::Reverse);
    ASSERT_TRUE(clock->runUntil([&] { return car().transform().position().z < 1.0f; }, 10.0));
    drive::DriverInput::release(Pedal::Reverse);
    drive::DriverInput::press(Pedal::Brake);
    ASSERT_TRUE(clock->runUntil([&] { return at(t).x > 4.0f; }, 8.0)) << "it drives on once the way is clear";
    EXPECT_FALSE(t.blocked());
    EXPECT_GT(t.currentSpeed(), 1.0f);
    EXPECT_EQ(game::Crash::failIndex, 0);
    // At its path's end it leaves the road.
    ASSERT_TRUE(clock->runUntil([&] { return t.state() == game::TrafficCar::State::Gone; }, 10.0));
    EXPECT_FALSE(t.vehicle->activeSelf());
}

TEST_F(Traffic, IndicatesTheTurnAheadAndTurnsThroughIt) {
    // Along +X, then left towards +Z.
    playWith(R"([{"path": [[0, 16], [8, 16], [8, 34]], "speed": 3}])");
    game::TrafficCar& t = first();
    int leftOn = 0, leftOff = 0, rightOn = 0, lampsWhileCruising = 0;
    clock->runUntil([&] {
        if (t.along() > 1.0f && t.along() < 7.0f) {
            (t.indicatorLeft->activeSelf() ? leftOn : leftOff) += 1;
            rightOn += t.indicatorRight->activeSelf() ? 1 : 0;
            if (t.currentSpeed() > 2.9f && lampsLit(t)) ++lampsWhileCruising;
        }
        return t.along() >= 7.0f;
    }, 10.0);
    EXPECT_GT(leftOn, 10) << "the left indicator blinks before a left turn";
    EXPECT_GT(leftOff, 10) << "on and off";
    EXPECT_EQ(rightOn, 0);
    EXPECT_EQ(lampsWhileCruising, 0) << "no brake lamps at a steady pace";
    // Half way round the corner it faces between the two legs.
    ASSERT_TRUE(clock->runUntil([&] { return t.along() >= 8.0f; }, 5.0));
    const glm::vec3 f = t.object().transform().forward();
    EXPECT_GT(f.x, 0.3f);
    EXPECT_GT(f.z, 0.3f);
    // Well past it, on the straight, the indicators are off and it faces +Z.
    ASSERT_TRUE(clock->runUntil([&] { return t.along() >= 16.0f; }, 6.0));
    EXPECT_FALSE(t.indicatorLeft->activeSelf());
    EXPECT_FALSE(t.indicatorRight->activeSelf());
    EXPECT_GT(t.object().transform().forward().z, 0.99f);
}

TEST_F(Traffic, ALeaverComesBackOnlyWhenNothingStandsWhereItSetsOff) {
    // It crosses 10 m ahead, leaves, and is due back 8 s after it set off;
    // the player's car is parked on its first point meanwhile.
    playWith(R"([{"path": [[-6, 10], [14, 10]], "speed": 5, "every": 8}])");
    game::TrafficCar& t = first();
    ASSERT_TRUE(clock->runUntil([&] { return t.state() == game::TrafficCar::State::Gone; }, 10.0));
    car().transform().localPosition = {-6, 0, 10};
    car().transform().localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    clock->runGame(10.0);
    EXPECT_EQ(t.state(), game::TrafficCar::State::Gone) << "it does not come back into the car";
    EXPECT_EQ(game::Crash::failIndex, 0);
    // The car is taken away.
    car().transform().localPosition = {-6, 0, 25};
    ASSERT_TRUE(clock->runUntil([&] { return t.state() == game::TrafficCar::State::Driving; }, 3.0))
        << "it sets off once the way is clear";
    EXPECT_LT(glm::distance(at(t), glm::vec3(-6, 0, 10)), 0.5f);
}

TEST_F(Traffic, DrivingIntoATrafficCarCountsOneHit) {
    // It waits at the first point of its path, side on across the lane.
    playWith(R"([{"path": [[0, 10], [20, 10]], "delay": 600}])");
    game::TrafficCar& t = first();
    const glm::vec3 standing = at(t);
    drive::DriverInput::press(Pedal::Accelerate);
    ASSERT_TRUE(clock->runUntil([] { return game::Crash::failIndex > 0; }, 10.0))
        << "the car reaches it at z " << car().transform().position().z;
    drive::DriverInput::release(Pedal::Accelerate);
    drive::DriverInput::press(Pedal::Brake);
    clock->runGame(4.0);
    EXPECT_EQ(game::Crash::failIndex, 1) << "one touch, one hit";
    EXPECT_EQ(gm().healthTxt->text, "1/3");
    EXPECT_LT(glm::distance(at(t), standing), 0.01f) << "a kinematic body is not pushed";
}

TEST_F(Traffic, ALoopGoesRoundAndARetryPutsEveryVehicleBackAtItsStart) {
    playWith(R"([{"path": [[-10, 14], [10, 14], [10, 24], [-10, 24]], "end": "loop", "speed": 4},
                 {"kind": "forklift", "path": [[12, 2], [12, 12]], "delay": 1, "end": "leave", "every": 6},
                 {"kind": "straddleCarrier", "path": [[-20, 30], [-20, 50]], "speed": 2}])");
    auto vehicles = [&] {
        std::vector<game::TrafficCar*> out;
        for (auto* o : scene().find("Level7/Traffic")->children()) out.push_back(o->get<game::TrafficCar>());
        return out;
    };
    std::vector<glm::vec3> starts;
    for (auto* t : vehicles()) starts.push_back(at(*t));
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_EQ(starts[0], glm::vec3(-10, 0, 14));

    // Round the loop (60 m at 4 m/s, with the corners) and past its start again.
    clock->runGame(17.0);
    auto& loop = *vehicles()[0];
    EXPECT_EQ(loop.state(), game::TrafficCar::State::Driving) << "a loop never leaves";
    EXPECT_LT(loop.along(), 20.0f) << "it went round once and started again";
    // The forklift has left, and set off again 6 s after it first did.
    auto& fork = *vehicles()[1];
    EXPECT_EQ(fork.state(), game::TrafficCar::State::Driving);
    EXPECT_GT(glm::distance(at(fork), starts[1]), 1.0f);
    EXPECT_EQ(vehicles()[2]->state(), game::TrafficCar::State::Gone) << "the carrier came once and left";

    // RETRY on the pause panel, by touch.
    testsupport::Fingers fingers{*clock};
    fingers.tap(*scene().find("Canvas/Hud/PauseBtn"));
    ASSERT_TRUE(gm().GpPannels[0]->activeSelf());
    fingers.tap(*scene().find("Canvas/PausePanel/Card/Retry"));
    const engine::Scene* played = &scene();
    ASSERT_TRUE(clock->runUntil([&] { return &scene() != played || scene().find("Level7") == nullptr; }, 10.0));
    clock->frames(2);
    const auto again = vehicles();
    ASSERT_EQ(again.size(), 3u);
    for (std::size_t i = 0; i < again.size(); ++i) {
        EXPECT_LT(glm::distance(at(*again[i]), starts[i]), 0.01f) << "vehicle " << i << " is back at its first point";
        EXPECT_EQ(again[i]->along(), 0) << "vehicle " << i;
    }
    EXPECT_EQ(game::TrafficCar::all().size(), 3u) << "the last run's vehicles went with their scene";
}

TEST_F(Traffic, TheAutopilotWaitsForAGapAndParksWithoutAHit) {
    // A stream across the line 12 m ahead from the right, the first car
    // crossing just as the car would get there without waiting.
    playWith(R"([{"path": [[9, 12], [-18, 12]], "speed": 4, "every": 14},
                 {"path": [[18, 12], [-18, 12]], "speed": 4, "delay": 8, "every": 14}])",
             true);
    auto* pilot = autopilot();
    ASSERT_NE(pilot, nullptr);
    ASSERT_TRUE(clock->runUntil([&] { return game::Complete::COMPLETE || game::Crash::FAIL ||
                                            pilot->state() == content::Autopilot::State::Stuck; },
                                90.0))
        << pilot->describe();
    EXPECT_TRUE(game::Complete::COMPLETE) << pilot->describe();
    EXPECT_EQ(game::Crash::failIndex, 0) << "it let the traffic by";
    EXPECT_GT(pilot->waitedSeconds(), 0.5f) << "it had to wait";
}

// A loop round a block crosses the line twice, going opposite ways, and
// comes round again: the autopilot judges each crossing as it comes to it.
TEST_F(Traffic, TheAutopilotCrossesALoopTwice) {
    playWith(R"([{"path": [[-14, 12], [14, 12], [14, 27], [-14, 27]], "end": "loop", "speed": 4, "delay": 1}])", true);
    auto* pilot = autopilot();
    ASSERT_TRUE(clock->runUntil([&] { return game::Complete::COMPLETE || game::Crash::FAIL ||
                                            pilot->state() == content::Autopilot::State::Stuck; },
                                90.0))
        << pilot->describe();
    EXPECT_TRUE(game::Complete::COMPLETE) << pilot->describe();
    EXPECT_EQ(game::Crash::failIndex, 0);
    EXPECT_GT(pilot->waitedSeconds(), 0.5f);
}

// A level whose traffic cannot be driven is left out like any broken file:
// the player is told which file, where and why, and the level beside it plays.
TEST(TrafficFile, ABrokenPathLeavesTheLevelOutNamingTheFileAndThePlace) {
    const auto dir = std::filesystem::temp_directory_path() / ("baypark-traffic-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string head = R"("props": [], "bay": {"position": [0,0,9]}, "drivingLine": [{"at": [0, 9]}])";
    std::ofstream(dir / "001.json") << R"({"number": 1, )" + head + R"(, "traffic": [{"path": [[-9, 4], [9, 4]]}]})";
    std::ofstream(dir / "002.json") << R"({"number": 2, )" + head + R"(, "traffic": [{"path": [[-9, 4], [9, 4]]}, {"path": [[0, 0], [0, 0]]}]})";
    engine::Notices::clear();
    const auto lib = content::LevelLibrary::readFolder(dir.string());
    const auto good = lib.find(1); // read again from its file
    std::filesystem::remove_all(dir);
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->traffic.size(), 1u);
    EXPECT_EQ(lib.find(2), nullptr) << "the level is unavailable";
    EXPECT_NE(lib.whyMissing(2).find("002.json: /traffic/1/path/1: lies within 0.5 m of the point before"), std::string::npos)
        << lib.whyMissing(2);
    ASSERT_EQ(engine::Notices::all().size(), 1u);
    EXPECT_NE(engine::Notices::all()[0].find("002.json: /traffic/1/path/1"), std::string::npos) << engine::Notices::all()[0];
}

} // namespace
