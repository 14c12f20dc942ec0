// Cones and barriers are loose bodies the car knocks about (Bullet, the
// real gameplay scene, the autopilot's fingers on the touch pedals): a cone
// row gives way and topples without stopping the car, the bump is one hit,
// and a retry puts every prop back where the level stands it.

#include "GameplaySceneFixture.h"
#include "content/gameplay/LevelTemplates.h"
#include "drive/Car.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/CameraShake.h"
#include "engine/render/MeshRenderer.h"
#include "support/Fingers.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace {

using testsupport::GameplaySceneFixture;

constexpr int kLevel = 7;

// How far a prop's up axis leans from upright, in degrees.
float leanDegrees(const engine::SceneObject& o) {
    const glm::vec3 up = o.transform().rotation() * glm::vec3(0, 1, 0);
    return glm::degrees(std::acos(std::clamp(up.y, -1.0f, 1.0f)));
}

struct Pose {
    glm::vec3 position;
    glm::quat rotation;
};

class LooseProps : public GameplaySceneFixture {
protected:
    // A straight lane with a row of cones across it, driven at `speed` m/s.
    void playRow(float speed) {
        std::vector<content::PropData> row;
        for (float x : {-1.2f, -0.6f, 0.0f, 0.6f, 1.2f}) {
            content::PropData cone;
            cone.kind = content::PropKind::Cone;
            cone.position = {x, 0, 12};
            row.push_back(cone);
        }
        playLane(row, speed);
    }
    void playLane(const std::vector<content::PropData>& props, float speed) {
        content::LevelData level;
        level.number = kLevel;
        level.props = props;
        level.bay.position = {0, 0, 40};
        level.drivingLine = {{{0, 40}, 0, speed, false}};
        store.writeInt("LEVELNUMBER", kLevel);
        engine->scenes().registerScene(2, "gameplay", [level](engine::Scene& s) {
            content::buildGameplayScene(s);
            s.find("GameController")->get<game::GameManager>()->Levels[kLevel - 1] = content::levelPrefab(level);
            s.create("Autopilot").add<content::Autopilot>(level);
        });
        engine->scenes().loadNow(2);
    }
    std::vector<engine::SceneObject*> cones() {
        std::vector<engine::SceneObject*> out;
        for (engine::SceneObject* o : scene().find("Level" + std::to_string(kLevel) + "/Props")->children())
            if (o->name() == "Cone" || o->name() == "Barrier") out.push_back(o);
        return out;
    }
    std::vector<Pose> poses() {
        std::vector<Pose> out;
        for (auto* c : cones()) out.push_back({c->transform().position(), c->transform().rotation()});
        return out;
    }
    drive::Car& car() { return *gm().Player->get<drive::Car>(); }
};

TEST_F(LooseProps, ACarAtTenKmhKnocksARowOfConesOverAndDrivesOn) {
    playRow(10.0f / 3.6f);
    clock->runGame(1.0); // the cones settle on the ground
    const std::vector<Pose> standing = poses();
    ASSERT_EQ(standing.size(), 5u);
    for (auto* c : cones()) EXPECT_LT(leanDegrees(*c), 1.0f) << "a cone stands upright before it is touched";

    float before = 0; // km/h the frame before the bump
    ASSERT_TRUE(clock->runUntil(
        [&] {
            if (game::Crash::failIndex > 0) return true;
            before = car().speedKmh();
            return false;
        },
        30.0))
        << autopilot()->describe();
    EXPECT_NEAR(before, 10.0f, 2.0f) << "the car comes at about 10 km/h";
    const float impact = gm().Player->get<game::Crash>()->impactSpeed * 3.6f;
    EXPECT_NEAR(impact, before, 2.0f) << "the hit knows how fast the car met the cone";
    EXPECT_TRUE(engine::CameraShake::shaking()) << "the hit shakes the camera";

    float slowest = before;
    for (int i = 0; i < 60; ++i) {
        clock->frames(1);

        slowest = std::min(slowest, car().speedKmh());
    }
    EXPECT_GT(slowest, before * 0.5f) << "a cone gives way: the car keeps more than half its speed";

    clock->runGame(3.0);
    int moved = 0, toppled = 0;
    const auto now = cones();
    for (std::size_t i = 0; i < now.size(); ++i) {
        if (glm::distance(now[i]->transform().position(), standing[i].position) > 0.3f) ++moved;
        if (leanDegrees(*now[i]) > 60.0f) ++toppled;
    }
    EXPECT_GE(moved, 1) << "the cones in the car's way are pushed aside";
    EXPECT_GE(toppled, 1) << "at least one cone is knocked over";
    EXPECT_EQ(game::Crash::failIndex, 1) << "the bump through the row is one hit";
    EXPECT_EQ(gm().healthTxt->text, "1/3");

    // RETRY on the pause panel, by touch: the level is built again, every
    // cone standing where the level puts it.
    testsupport::Fingers fingers{*clock};
    fingers.tap(*scene().find("Canvas/Hud/PauseBtn"));
    ASSERT_TRUE(gm().GpPannels[0]->activeSelf()) << "the pause panel opened";
    fingers.tap(*scene().find("Canvas/PausePanel/Card/Retry"));
    const engine::Scene* played = &scene();
    ASSERT_TRUE(clock->runUntil([&] { return &scene() != played || scene().find("Level7") == nullptr; }, 10.0));
    clock->frames(3);
    ASSERT_NE(scene().find("Level7/Props"), nullptr);
    const auto again = cones();
    ASSERT_EQ(again.size(), standing.size());
    for (std::size_t i = 0; i < again.size(); ++i) {
        EXPECT_LT(glm::distance(again[i]->transform().position(), standing[i].position), 0.05f) << "cone " << i;
        EXPECT_LT(leanDegrees(*again[i]), 1.0f) << "cone " << i << " stands again";
    }
    EXPECT_EQ(game::Crash::failIndex, 0);
}

// Across the lane at 10 km/h: a barrier on its feet gives and stays on
// them; a container or a lamp post stands fast and stops the car. Each is
// one hit.
struct StandCase {
    content::PropKind kind;
    const char* name;
    glm::vec3 size;
    bool gives;
    float kmh = 10;
};

// Degrees the car's drawn body is pitched nose down (negative: tail down).
float pitchDegrees(const engine::SceneObject& body) {
    const glm::vec3 nose = body.transform().localRotation * glm::vec3(0, 0, 1);
    return glm::degrees(std::asin(std::clamp(-nose.y, -1.0f, 1.0f)));
}

class PropStands : public LooseProps, public ::testing::WithParamInterface<StandCase> {};

TEST_P(PropStands, ABump) {
    const StandCase c = GetParam();
    content::PropData prop;
    prop.kind = c.kind;
    prop.position = {0, 0, 12};
    prop.size = c.size;
    playLane({prop}, c.kmh / 3.6f);
    clock->runGame(1.0);
    engine::SceneObject* o = scene().find("Level7/Props/" + std::string(c.name));
    ASSERT_NE(o, nullptr);
    const glm::vec3 at = o->transform().position();
    ASSERT_TRUE(clock->runUntil([] { return game::Crash::failIndex > 0; }, 30.0)) << autopilot()->describe();
    const game::Crash& crash = *gm().Player->get<game::Crash>();
    const float before = crash.impactSpeed * 3.6f;
    EXPECT_NEAR(before, c.kmh, 2.0f);
    // The hit shows at once: the camera shakes by the speed, the hazard
    // flashes.
    EXPECT_NEAR(engine::CameraShake::strength(), 0.03f * crash.impactSpeed, 0.005f);
    std::vector<engine::MeshRenderer*> parts;
    for (auto* r : o->getAll<engine::MeshRenderer>()) parts.push_back(r);
    for (auto* child : o->children())
        for (auto* r : child->getAll<engine::MeshRenderer>()) parts.push_back(r); // a lamp's foot and arm too
    ASSERT_FALSE(parts.empty());
    std::vector<std::shared_ptr<engine::Material>> own;
    for (auto* r : parts) {
        EXPECT_EQ(r->material, crash.hitFlashMat) << "the hazard flashes: " << r->object().name() << " " << r->material->name;
        own.push_back(r->material);
    }
    float slowest = before, nod = 0;
    engine::SceneObject& body = *crash.carBody;
    for (int i = 0; i < 40; ++i) {
        clock->frames(1);
        slowest = std::min(slowest, car().speedKmh());
        nod = std::max(nod, pitchDegrees(body));
    }
    EXPECT_GT(nod, 0.5f * c.kmh / 10.0f) << "the car's body nods into the hit";
    for (auto* r : parts) EXPECT_NE(r->material, crash.hitFlashMat) << "the flash is over";
    EXPECT_FALSE(engine::CameraShake::shaking());
    clock->runGame(2.0);
    const float moved = glm::distance(o->transform().position(), at);
    EXPECT_EQ(game::Crash::failIndex, 1);
    EXPECT_NEAR(pitchDegrees(body), 0.0f, 1e-3f) << "and settles level";
    if (c.gives) {
        EXPECT_GT(moved, 0.3f) << "it slides along";
        EXPECT_LT(leanDegrees(*o), 30.0f) << "it rocks but stays on its feet";
        EXPECT_GT(slowest, before * 0.5f) << "it gives way";
    } else {
        EXPECT_LT(moved, 0.01f) << "it stands fast";
        EXPECT_LT(slowest, 2.0f) << "the car stops against it";
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, PropStands,
                         ::testing::Values(StandCase{content::PropKind::Barrier, "Barrier", {3.0f, 1.0f, 0.35f}, true},
                                           StandCase{content::PropKind::Container, "Container", {2.45f, 2.6f, 6.05f}, false},
                                           StandCase{content::PropKind::Lamp, "Lamp", {0.3f, 5.0f, 0.3f}, false},
                                           StandCase{content::PropKind::Lamp, "Lamp", {0.3f, 5.0f, 0.3f}, false, 18}),
                         [](const auto& info) { return std::string(info.param.name) + std::to_string(int(info.param.kmh)); });

} // namespace

namespace {

// Every loose prop of every shipped level stands still where the level puts
// it until the car comes: none starts inside another, falls off a deck or
// leans on a wall.
class ShippedLooseProps : public testsupport::GameplaySceneFixture, public ::testing::WithParamInterface<int> {};

TEST_P(ShippedLooseProps, StandStillUntilTheCarComes) {
    const int n = GetParam();
    play(n);
    clock->frames(2);
    engine::SceneObject* props = scene().find("Level" + std::to_string(n) + "/Props");
    ASSERT_NE(props, nullptr);
    struct Start {
        engine::SceneObject* prop;
        glm::vec3 at;
    };
    std::vector<Start> loose;
    for (engine::SceneObject* p : props->children())
        if (p->get<engine::Rigidbody>()) loose.push_back({p, p->transform().position()});
    // The car stands still at the start; nothing else should move them.
    gm().Player->get<engine::Rigidbody>()->setKinematic(true);
    clock->runGame(3.0);
    for (const Start& s : loose) {
        EXPECT_LT(glm::distance(s.prop->transform().position(), s.at), 0.05f)
            << "level " << n << ": the " << s.prop->name() << " at (" << s.at.x << ", " << s.at.y << ", " << s.at.z << ") moved";
        EXPECT_LT(leanDegrees(*s.prop), 2.0f) << "level " << n << ": the " << s.prop->name() << " leans";
    }
}

std::vector<int> allLevels() {
    std::vector<int> out;
    for (int i = 1; i <= 100; ++i) out.push_back(i);
    return out;
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedLooseProps, ::testing::ValuesIn(allLevels()),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

} // namespace
