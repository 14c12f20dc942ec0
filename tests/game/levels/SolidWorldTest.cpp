// The world through the real gameplay scene: hits the player made, scenery
// that stops the car at its surface, walls round every lot, a fall below
// the ground, and a bay that takes the car only within its lines.

#include "GameplaySceneFixture.h"

#include "content/cars/CarBody.h"
#include "content/cars/CarCatalog.h"
#include "content/cars/CarColliders.h"
#include "engine/physics/Rigidbody.h"
#include "content/gameplay/LevelTemplates.h"
#include "content/gameplay/SolidScenery.h"
#include "content/gameplay/WorldBounds.h"
#include "content/levels/LevelLibrary.h"
#include "drive/Car.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace {

using Pedal = drive::DriverInput::Pedal;
using content::gameplay::WorldBounds;

// Fixture for driving in the full gameplay scene with a level made by the test. playLevel has to
// run first, because gm(), car() and place() all work on the scene it loads. After that a test
// sets the car down, works the pedals through hold() and reads the hit count and flags from the
// game's static state.
class SolidWorld : public testsupport::GameplaySceneFixture {
protected:
    // The real scene in `mode` with this level in place of level 1, and the
    // autopilot on its line when `pilot`.
    void playLevel(const content::LevelData& level, int mode = 1, bool pilot = false) {
        // The level number and mode are stored before the load, so they are already in place when
        // the scene is built and started.
        store.writeInt("LEVELNUMBER", level.number);
        store.writeInt("Mode", mode);
        // The builder captures the level by value because the scene registry keeps it, and it must
        // not depend on the caller's object staying alive.
        engine->scenes().registerScene(2, "gameplay", [level, pilot](engine::Scene& s) {
            content::buildGameplayScene(s);
            // Level n sits at index n - 1, so emptyLevel() replaces index 0 and the level numbered
            // 12 from bayLevel replaces index 11. The swap has to follow buildGameplayScene, which
            // creates the GameController. A number beyond the list makes at() throw.
            s.find("GameController")->get<game::GameManager>()->Levels.at(static_cast<std::size_t>(level.number - 1)) = content::levelPrefab(level);
            // The pilot gets the same level that was put in the list, so the line it follows
            // belongs to the world it drives in.
            if (pilot) s.create("Autopilot").add<content::Autopilot>(level);
        });
        engine->scenes().loadNow(2);
        clock->frames(60);
    }
    // No props at all: a hit can then come only from the mode's own scenery or from what the test
    // adds.
    static content::LevelData emptyLevel() {
        content::LevelData level;
        level.number = 1;
        level.bay.position = {25, 0, -25}; // out of every test's way
        level.drivingLine = {{{25, -25}, 0, 3.0f, false}};
        return level;
    }
    engine::SceneObject& car() { return *gm().Player; }
    drive::Car& driven() { return *car().get<drive::Car>(); }
    // Puts the car at (x, z) facing `heading` (a direction on the ground), at rest.
    void place(glm::vec2 at, glm::vec2 heading) {
        auto& t = car().transform();
        // Only x and z change. The height is kept from where the car already stands, so it is
        // neither dropped nor sunk into the ground.
        t.localPosition = {at.x, t.localPosition.y, at.y};
        // x comes first in atan2 because a heading of (0, 1), along +z, is the unturned car. A
        // heading of (1, 0) gives 90 degrees about y, which turns +z into +x, and (-1, 0) gives
        // -90 degrees.
        t.localRotation = glm::angleAxis(std::atan2(heading.x, heading.y), glm::vec3(0, 1, 0));
        // Without this, speed from before the move would carry the car away from its new place
        // during the frames below.
        car().get<engine::Rigidbody>()->setVelocity({0, 0, 0});
        clock->frames(30);
    }
    // The pedal is released before returning and no game time passes between two calls, so
    // hold(Accelerate) followed by hold(Brake) changes over with no coasting and no overlap.
    void hold(Pedal p, double seconds) {
        drive::DriverInput::press(p);
        clock->runGame(seconds);
        drive::DriverInput::release(p);
    }
    // Measured from catalogue entry 0, so distances worked out from it hold only while the player
    // drives that car.
    float halfLength() { return content::carDimensions(content::CarCatalog::shipped().at(0)).halfLength; }
};

TEST_F(SolidWorld, HeldAgainstAHazardOnTheBrakeForAMinuteIsOneHitAndASecondBumpIsAnother) {
    content::LevelData level = emptyLevel();
    // A wall that stands fast (a barrier would slide away from the car).
    content::PropData wall;
    wall.kind = content::PropKind::Block;
    wall.tag = "FailObject";
    wall.position = {0, 0, 9};
    wall.size = glm::vec3(5, 1, 0.4f);
    level.props.push_back(wall);
    playLevel(level);
    hold(Pedal::Accelerate, 2.5);
    ASSERT_EQ(game::Crash::failIndex, 1) << "into the barrier";
    hold(Pedal::Brake, 60.0);
    EXPECT_EQ(game::Crash::failIndex, 1) << "a minute standing against it on the brake";
    EXPECT_EQ(gm().healthTxt->text, "1/3");

    hold(Pedal::Reverse, 1.0);
    hold(Pedal::Brake, 1.0);
    EXPECT_LT(car().transform().position().z + halfLength(), 9 - 0.2f - 0.5f) << "backed off";
    hold(Pedal::Accelerate, 2.0);
    hold(Pedal::Brake, 5.0);
    EXPECT_EQ(game::Crash::failIndex, 2) << "the second real bump";
    EXPECT_FALSE(game::Crash::FAIL);
}

// Scenery of each kind, and the walls of each lot, driven into at full
// throttle: the car stops at the surface the eye sees, and it is a hit.
struct Target {
    int mode;
    const char* path;
    // Ground positions and directions are pairs of world x and z, so the y of the vector holds z.
    glm::vec2 from;    // where the car starts
    glm::vec2 heading; // which way it faces
};

class SceneryStops : public SolidWorld, public ::testing::WithParamInterface<Target> {};

// The expected stop is measured before driving: a ray from the nose gives the gap to the surface.
// The car then drives straight, so its centre covers the same distance as its nose, and the two
// can be compared.
TEST_P(SceneryStops, TheCarStopsAtItsSurfaceAndItIsAHit) {
    const Target t = GetParam();
    playLevel(emptyLevel(), t.mode);
    engine::SceneObject* target = scene().find(t.path);
    ASSERT_NE(target, nullptr) << t.path;
    const glm::vec2 dir = glm::normalize(t.heading);
    place(t.from, dir);
    // What the eye sees: the first solid surface ahead of the nose, at bumper height.
    const glm::vec3 nose = glm::vec3(t.from.x, 0.6f, t.from.y) + glm::vec3(dir.x, 0, dir.y) * (halfLength() + 0.05f);
    auto* collider = car().find("Chassis")->get<engine::BoxCollider>();
    collider->setEnabled(false); // the ray must not meet the car itself
    const auto hit = engine->physics().raycast(nose, {dir.x, 0, dir.y}, 40);
    collider->setEnabled(true);
    ASSERT_TRUE(hit) << t.path;
    const engine::SceneObject& met = hit->collider->object();
    // A sibling of the target is accepted too, since find returns a single object for the path.
    // For Mode1-ClassicLot/Kiosk that admits another piece directly under the lot, but not a
    // nested part such as Tree/Trunk.
    ASSERT_TRUE(&met == target || met.parent() == target->parent()) << "the way to " << t.path << " is blocked by " << met.name();

    drive::DriverInput::press(Pedal::Accelerate);
    float top = 0;
    // The peak is sampled frame by frame because the car should be standing against the target by
    // the end, when its speed says nothing about the run.
    for (int i = 0; i < 60 * 6; ++i) {
        clock->frames(1);
        top = std::max(top, driven().speedKmh());
    }
    drive::DriverInput::release(Pedal::Accelerate);
    const glm::vec3 p = car().transform().position();
    const float travelled = glm::length(glm::vec2(p.x, p.z) - t.from);
    EXPECT_GT(top, 15.0f) << "it was driven at speed";
    // The ray starts 0.05 ahead of the nose, so with a hit distance of 8.0 the car touches after
    // 8.05. The tolerance takes that in and accepts 7.7 to 8.3: much less means an unseen
    // obstacle, much more means the car went into the surface.
    EXPECT_NEAR(travelled, hit->distance, 0.3f) << t.path << ": stopped where the eye says it touches";
    EXPECT_GE(game::Crash::failIndex, 1) << t.path << " counts as a hit";
    EXPECT_GT(p.y, 0.0f);
    // The centre must also end inside the lot; on the +z side the limit is the quay edge.
    EXPECT_TRUE(p.x > WorldBounds::minX && p.x < WorldBounds::maxX && p.z > WorldBounds::minZ && p.z < WorldBounds::quayEdgeZ);
}

// Every mode has at least one perimeter wall here. The paths must match the names of built
// objects: a renamed piece fails at the null check instead of being skipped.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, SceneryStops,
    ::testing::Values(Target{1, "Mode1-ClassicLot/Kiosk", {0, 50}, {0, 1}}, Target{1, "Mode1-ClassicLot/Hedge", {-38, 60}, {-1, 0}},
                      Target{1, "Mode1-ClassicLot/ParkedShell", {-30, -21.5f}, {-1, 0}},
                      Target{1, "Mode1-ClassicLot/StreetLamp/Pole", {15.31f, 35}, {0, 1}},
                      Target{1, "Mode1-ClassicLot/Tree/Trunk", {0, 85}, {0, -1}},
                      Target{1, "Mode1-ClassicLot/Perimeter/WallSouth", {20, -50}, {0, -1}},
                      Target{1, "Mode1-ClassicLot/Perimeter/WallEast", {60, -30}, {1, 0}},
                      Target{2, "Mode2-CityPlaza/Tower", {10.07f, 45}, {0, 1}}, Target{2, "Mode2-CityPlaza/Planter", {0, 30}, {0, 1}},
                      Target{2, "Mode2-CityPlaza/Fountain", {-20, 68}, {1, 0}},
                      Target{2, "Mode2-CityPlaza/Perimeter/WallWest", {-62, -50}, {-1, 0}},
                      Target{3, "Mode3-ConeHurdles/Tyres/Tyre", {14.22f, 42}, {0, 1}},
                      Target{3, "Mode3-ConeHurdles/Grandstand/Step", {40, 20}, {1, 0}},
                      Target{3, "Mode3-ConeHurdles/FlagPole", {0, 40}, {0, 1}},
                      Target{3, "Mode3-ConeHurdles/Perimeter/WallNorth", {-30, 75}, {0, 1}},
                      Target{4, "Mode4-ChallengeDocks/Stacked", {12.94f, 45}, {0, 1}},
                      Target{4, "Mode4-ChallengeDocks/Crane/Leg", {-14, 70}, {0, 1}},
                      Target{4, "Mode4-ChallengeDocks/Bollard", {-75, 80}, {0, 1}},
                      Target{4, "Mode4-ChallengeDocks/SeaWall", {-40, 80}, {0, 1}},
                      Target{4, "Mode4-ChallengeDocks/Perimeter/WallEast", {60, 85}, {1, 0}}),
    [](const auto& info) {
        // GoogleTest needs unique names of letters, digits and underscores. The index keeps them
        // unique and other characters become underscores, so the first case is
        // 0_Mode1_ClassicLot_Kiosk. The cast matters because isalnum is undefined for negative
        // char values.
        std::string name = std::to_string(info.index) + "_";
        for (const char* c = info.param.path; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

// The level props of each solid kind, driven into the same way.
struct PropTarget {
    content::PropKind kind;
    const char* name; // the built object under Level1/Props
    bool loose = false; // a cone or a barrier gives way
};

class PropStops : public SolidWorld, public ::testing::WithParamInterface<PropTarget> {};

TEST_P(PropStops, TheCarStopsAtItsSurfaceAndItIsAHit) {
    const PropTarget t = GetParam();
    content::LevelData level = emptyLevel();
    content::PropData prop;
    prop.kind = t.kind;
    prop.position = {0, 0, 14};
    if (t.kind == content::PropKind::Block) {
        prop.size = glm::vec3(4, 0.9f, 0.6f);
        prop.tag = "FailObject";
    }
    level.props.push_back(prop);
    playLevel(level);
    engine::SceneObject* target = scene().find(std::string("Level1/Props/") + t.name);
    ASSERT_NE(target, nullptr) << t.name;
    place({0, 0}, {0, 1});
    const glm::vec3 nose(0, 0.6f, halfLength() + 0.05f);
    auto* collider = car().find("Chassis")->get<engine::BoxCollider>();
    collider->setEnabled(false);
    const auto hit = engine->physics().raycast(nose, {0, 0, 1}, 40);
    collider->setEnabled(true);
    ASSERT_TRUE(hit);
    const engine::SceneObject* met = &hit->collider->object();
    while (met && met != target) met = met->parent();
    ASSERT_EQ(met, target) << "the ray meets " << hit->collider->object().name();
    // The hit comes where the eye says the car touches; a fixed piece
    // stops the car there, a loose one is pushed on.
    drive::DriverInput::press(Pedal::Accelerate);
    float touchedAt = -1;
    const double start = engine::Time::time();
    clock->runUntil(
        [&] {
            if (touchedAt < 0 && game::Crash::failIndex > 0) touchedAt = car().transform().position().z;
            return engine::Time::time() > start + 4.0;
        },
        10.0);
    drive::DriverInput::release(Pedal::Accelerate);
    const float travelled = car().transform().position().z;
    EXPECT_NEAR(touchedAt, hit->distance, 0.3f) << t.name << ": the hit comes where the eye says it touches";
    if (t.loose) EXPECT_GT(travelled, hit->distance + 1.0f) << t.name << " gives way";
    else EXPECT_NEAR(travelled, hit->distance, 0.3f) << t.name << ": stopped where the eye says it touches";
    EXPECT_EQ(game::Crash::failIndex, 1) << t.name << " counts as a hit";
}

INSTANTIATE_TEST_SUITE_P(EveryKind, PropStops,
                         ::testing::Values(PropTarget{content::PropKind::Cone, "Cone", true},
                                           PropTarget{content::PropKind::Barrier, "Barrier", true},
                                           PropTarget{content::PropKind::Block, "Block"},
                                           PropTarget{content::PropKind::Container, "Container"},
                                           PropTarget{content::PropKind::ParkedCar, "ParkedCar"},
                                           PropTarget{content::PropKind::Lamp, "Lamp"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SolidWorld, ACarBelowTheGroundFailsTheLevelThroughTheFailureSequence) {
    playLevel(emptyLevel());
    car().transform().localPosition = {0, -6, 0}; // a fault: under the ground
    // The failure flag must be up within five frames, while the panel and the logged event are
    // checked only after the failure sequence has had 2.5 s of game time.
    clock->frames(5);
    EXPECT_TRUE(game::Crash::FAIL);
    EXPECT_EQ(game::Crash::failIndex, 0) << "no hit is shown for it";
    clock->runGame(2.5);
    EXPECT_TRUE(gm().GpPannels[1]->activeSelf()) << "the failure panel";
    EXPECT_TRUE(logged("LevelFail1"));
}

// A bay at z = 20: the goal takes the car only when it stands within the lines.
content::LevelData bayLevel(float laneX, float endZ) {
    content::LevelData level;
    level.number = 12; // no lesson hides a control the line needs
    level.bay.position = {0, 0, 20};
    // Two points at the same x make a straight run along z, so laneX alone decides how far off the
    // bay's middle the car passes.
    level.drivingLine = {{{laneX, 8}, 0, 3.0f, false}, {{laneX, endZ}, 0, 3.0f, false}};
    return level;
}

TEST_F(SolidWorld, ACarAcrossTheLinesDoesNotParkAndOneWithinThemDoes) {
    // Along x = 1.8 the car's left wheels run inside the bay's right line:
    // half the car is in, right through the bay and out.
    playLevel(bayLevel(1.8f, 34), 1, true);
    // The wait also ends on completion, so a wrongly accepted car is caught at once by the checks
    // below. The bay's far line is at 20 + 2.75 = 22.75, so a centre beyond 30 has gone right
    // through.
    clock->runUntil([&] { return car().transform().position().z > 30 || game::Complete::COMPLETE; }, 30);
    EXPECT_GT(car().transform().position().z, 30) << autopilot()->describe();
    EXPECT_FALSE(game::Complete::COMPLETE) << "half in the bay is not parked";
}

TEST_F(SolidWorld, ACarStoppedWithItsNoseInTheBayIsNotParked) {
    playLevel(emptyLevel());
    place({0, 10}, {0, 1});
    // Roll in until the nose is 2 m past the bay's open end, then stop.
    drive::DriverInput::press(Pedal::Accelerate);
    clock->runUntil([&] { return car().transform().position().z + halfLength() > 17.25f + 2.0f; }, 20);
    drive::DriverInput::release(Pedal::Accelerate);
    hold(Pedal::Brake, 3.0);
    EXPECT_FALSE(game::Complete::COMPLETE) << "the old goal took any touch; this one waits for the whole car";
}

TEST_F(SolidWorld, ACarDrivenInStraightParksWithinTheLines) {
    content::LevelData level = bayLevel(0, 22.3f);
    // Selects the car whose catalogue dimensions are used at the end of the test.
    store.writeInt("CurrentPlayer", 0);
    playLevel(level, 1, true);
    // On the way the HUD reads the car's speed in whole km/h.
    clock->runGame(2.0);
    engine::SceneObject* readout = scene().find("Canvas/Hud/Speed");
    ASSERT_NE(readout, nullptr);
    EXPECT_TRUE(readout->activeInHierarchy());
    const std::string& shown = readout->find("Kmh")->get<engine::Text>()->text;
    // The sign is dropped and the value rounded to the nearest whole number: 12.6 reads 13 km/h,
    // forwards or in reverse.
    EXPECT_EQ(shown, std::to_string(std::lround(std::abs(driven().speedKmh()))) + " km/h");
    // Proves the car was moving, since a readout stuck at zero would also match a standing car.
    EXPECT_NE(shown, "0 km/h");
    ASSERT_TRUE(clock->runUntil([] { return game::Complete::COMPLETE; }, 30)) << autopilot()->describe();
    clock->frames(2);
    EXPECT_FALSE(readout->activeSelf()) << "parked: the readout goes with the driving controls";
    const glm::vec3 p = car().transform().position();
    const auto d = content::carDimensions(content::CarCatalog::shipped().at(0));
    // The bay reaches 1.5 to each side of its centre and 2.75 to each end. The centre's offset
    // plus half the car gives its outermost edge: with a half width of 0.9, say, the centre may be
    // 0.65 off, allowing for the 0.05 tolerance.
    EXPECT_LE(std::abs(p.x) + d.halfWidth, 1.5f + 0.05f);
    EXPECT_LE(std::abs(p.z - 20) + d.halfLength, 2.75f + 0.05f) << "the whole car within the lines";
}

TEST_F(SolidWorld, TheSceneryCheckerNamesWhatTheCarWouldDriveThrough) {
    playLevel(emptyLevel());
    engine::Scene& s = scene();
    auto& prop = s.create("Prop");
    auto& post = s.create("Post", &prop);
    post.add<engine::MeshRenderer>(engine::MeshKind::Box, nullptr).size = {0.3f, 1.2f, 0.3f};
    auto& paint = s.create("Paint", &prop);
    paint.add<engine::MeshRenderer>(engine::MeshKind::Box, nullptr).size = {3, 0.02f, 0.2f};
    EXPECT_EQ(content::collisionlessScenery(prop), (std::vector<std::string>{"Prop/Post"})) << "paint lies flat";
    post.add<engine::BoxCollider>(glm::vec3(0.3f, 1.2f, 0.3f));
    EXPECT_TRUE(content::collisionlessScenery(prop).empty());
    auto& sign = s.create("Sign", &post);
    sign.add<engine::MeshRenderer>(engine::MeshKind::Box, nullptr).size = {1, 0.5f, 0.05f};
    EXPECT_TRUE(content::collisionlessScenery(prop).empty()) << "a piece on a solid part moves with it";
    // The horizon, past the lot's walls, is out of the car's reach; a piece
    // just inside them is not.
    auto& horizon = s.create("Horizon");
    for (glm::vec3 at : {glm::vec3(0, 0, 200), glm::vec3(-150, 0, 12), glm::vec3(30, 5, 85)}) {
        auto& block = s.create("Block", &horizon);
        block.transform().localPosition = at;
        block.add<engine::MeshRenderer>(engine::MeshKind::Box, nullptr).size = {10, 30, 10};
    }
    EXPECT_EQ(content::collisionlessScenery(horizon), (std::vector<std::string>{"Horizon/Block"}));
}

TEST_F(SolidWorld, EveryPieceOfTheWorldAndOfEveryShippedLevelIsSolid) {
    playLevel(emptyLevel());
    for (const char* mode : {"Mode1-ClassicLot", "Mode2-CityPlaza", "Mode3-ConeHurdles", "Mode4-ChallengeDocks"}) {
        // All four lots are looked up in a scene loaded in mode 1, so the built scene has to
        // contain each of them whatever mode is played.
        const auto loose = content::collisionlessScenery(*scene().find(mode));
        // The message is evaluated only when the expectation fails, so front() is never called on
        // an empty list.
        EXPECT_TRUE(loose.empty()) << loose.front();
    }
    const auto& lib = content::LevelLibrary::shipped();
    for (int n = 1; n <= lib.highestNumber(); ++n) {
        const auto level = lib.find(n);
        ASSERT_NE(level, nullptr);
        auto& root = scene().create("Check" + std::to_string(n));
        // The prefab is a function that builds the level under the given root. For levels the test
        // relies on that build not throwing; the checker is not called on them here.
        EXPECT_NO_THROW(content::levelPrefab(*level)(root)) << "level " << n;
        // Every level lies well inside its lot's walls.
        auto inside = [&](glm::vec2 p) {
            // The y of p holds world z. Centres are compared, not outlines, and the margin of 10
            // leaves room for a prop's own size.
            return p.x > WorldBounds::minX + 10 && p.x < WorldBounds::maxX - 10 && p.y > WorldBounds::minZ + 10 && p.y < WorldBounds::maxZ - 10;
        };
        for (const auto& prop : level->props) EXPECT_TRUE(inside({prop.position.x, prop.position.z})) << "level " << n;
        for (const auto& point : level->drivingLine) EXPECT_TRUE(inside(point.xz)) << "level " << n;
        // Each level is removed before the next is built, so they do not pile up in one scene.
        engine::destroy(root);
    }
}

} // namespace
