// The ground, the four mode sceneries and the level-2 barrier.

#include "content/gameplay/GameplayParts.h"
#include "content/gameplay/LevelMaterials.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "game/GameManager.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace content::gameplay {
namespace {

using engine::MeshKind;
using M = std::shared_ptr<engine::Material>;

Obj& box(engine::Scene& s, Obj& parent, const char* name, M m, glm::vec3 centre, glm::vec3 size, MeshKind kind = MeshKind::Box) {
    auto& o = s.create(name, &parent);
    o.transform().localPosition = centre;
    auto& r = o.add<engine::MeshRenderer>(kind, std::move(m));
    r.size = size;
    return o;
}

Obj& flat(engine::Scene& s, Obj& parent, const char* name, M m, glm::vec3 centre, glm::vec2 size) {
    auto& o = box(s, parent, name, std::move(m), centre, {size.x, 0.01f, size.y}, MeshKind::Plane);
    o.get<engine::MeshRenderer>()->castsShadow = false;
    return o;
}

M col(const char* name, float r, float g, float b, float shine = 0.15f, bool unlit = false) {
    return looks::get(std::string("world.") + name, {r, g, b, 1}, shine, unlit);
}

// Points on a ring around the play area (levels stay within about 32 m of
// the start), so scenery never stands on a course.
glm::vec3 ring(float angleDeg, float radius) {
    const float a = glm::radians(angleDeg);
    return {std::sin(a) * radius, 0, 12 + std::cos(a) * radius};
}

void tree(engine::Scene& s, Obj& parent, glm::vec3 at, float h) {
    auto& t = s.create("Tree", &parent);
    t.transform().localPosition = at;
    box(s, t, "Trunk", col("trunk", 0.45f, 0.30f, 0.18f), {0, h * 0.25f, 0}, {0.35f, h * 0.5f, 0.35f}, MeshKind::Cylinder);
    box(s, t, "Crown", col("leaves", 0.22f, 0.55f, 0.25f), {0, h * 0.7f, 0}, {h * 0.55f, h * 0.6f, h * 0.55f}, MeshKind::Sphere);
}

void streetLamp(engine::Scene& s, Obj& parent, glm::vec3 at) {
    auto& l = s.create("StreetLamp", &parent);
    l.transform().localPosition = at;
    box(s, l, "Pole", col("pole", 0.25f, 0.26f, 0.28f), {0, 3, 0}, {0.2f, 6, 0.2f}, MeshKind::Cylinder);
    box(s, l, "Head", col("lampLight", 1.0f, 0.95f, 0.75f, 0.1f, true), {0, 6.05f, 0}, {0.7f, 0.15f, 0.4f});
}

void classic(engine::Scene& s, Obj& root) {
    flat(s, root, "Asphalt", col("asphalt", 0.23f, 0.24f, 0.26f), {0, 0, 12}, {170, 170});
    auto line = col("paint", 0.92f, 0.92f, 0.90f, 0.1f, true);
    // Rows of painted bays on both sides of the lot, some taken.
    for (int side : {-1, 1})
        for (int i = 0; i < 14; ++i) {
            const float z = -24 + i * 5.0f;
            flat(s, root, "BayLine", line, {side * 44.0f, 0.01f, z}, {7, 0.15f});
            if ((i * 7 + side) % 3 == 0) {
                auto& car = box(s, root, "ParkedShell", col(i % 2 ? "shellBlue" : "shellRed", i % 2 ? 0.2f : 0.7f, 0.25f, i % 2 ? 0.6f : 0.2f, 0.6f),
                                {side * 44.0f, 0.75f, z + 2.5f}, {4.2f, 1.3f, 1.8f});
                box(s, car, "Roof", col("shellGlass", 0.15f, 0.2f, 0.28f, 0.9f), {side * 0.3f, 0.9f, 0}, {2.2f, 0.6f, 1.6f});
            }
        }
    for (int i = 0; i < 8; ++i) streetLamp(s, root, ring(i * 45.0f + 22.5f, 40));
    // Kerbs and hedges around the edge; a kiosk at the far end.
    for (float x : {-52.0f, 52.0f}) {
        box(s, root, "Kerb", col("kerb", 0.8f, 0.78f, 0.72f), {x, 0.1f, 12}, {0.5f, 0.2f, 120});
        box(s, root, "Hedge", col("hedge", 0.2f, 0.45f, 0.2f), {x * 1.06f, 0.6f, 12}, {1.6f, 1.2f, 118});
    }
    auto& kiosk = box(s, root, "Kiosk", col("kiosk", 0.95f, 0.92f, 0.85f), {0, 1.6f, 70}, {10, 3.2f, 6});
    box(s, kiosk, "Awning", col("awning", 0.9f, 0.3f, 0.2f), {0, 1.8f, -3.3f}, {10.4f, 0.2f, 1.4f});
    box(s, kiosk, "Sign", col("sign", 0.2f, 0.5f, 0.9f, 0.2f, true), {0, 2.4f, -3.05f}, {3, 0.8f, 0.1f});
    for (int i = 0; i < 10; ++i) tree(s, root, ring(i * 36.0f, 62), 5 + (i % 3));
}

void modern(engine::Scene& s, Obj& root) {
    flat(s, root, "Paving", col("paving", 0.72f, 0.70f, 0.66f), {0, 0, 12}, {170, 170});
    flat(s, root, "Road", col("road", 0.28f, 0.29f, 0.31f), {0, 0.005f, 12}, {70, 80});
    for (int i = 0; i < 9; ++i) {
        const glm::vec3 at = ring(i * 40.0f + 10, 58);
        const float h = 18 + 9 * ((i * 5) % 4);
        auto& tower = box(s, root, "Tower", col(i % 2 ? "towerA" : "towerB", 0.35f, 0.55f + 0.05f * (i % 3), 0.8f, 0.9f),
                          at + glm::vec3(0, h * 0.5f, 0), {12, h, 12});
        for (int f = 1; f < h / 4; ++f)
            box(s, tower, "Floor", col("towerBand", 0.9f, 0.92f, 0.95f), {0, -h * 0.5f + f * 4.0f, 0}, {12.2f, 0.3f, 12.2f});
    }
    for (int i = 0; i < 12; ++i) {
        const glm::vec3 at = ring(i * 30.0f, 42);
        box(s, root, "Planter", col("planter", 0.55f, 0.55f, 0.58f), at + glm::vec3(0, 0.4f, 0), {2.4f, 0.8f, 2.4f});
        tree(s, root, at + glm::vec3(0, 0.8f, 0), 4);
    }
    auto& fountain = box(s, root, "Fountain", col("stone", 0.8f, 0.78f, 0.74f), {0, 0.5f, 68}, {10, 1, 10}, MeshKind::Cylinder);
    box(s, fountain, "Water", col("water", 0.3f, 0.6f, 0.95f, 0.9f), {0, 0.52f, 0}, {9, 0.05f, 9}, MeshKind::Cylinder);
    box(s, fountain, "Jet", col("jet", 0.8f, 0.93f, 1.0f, 0.9f, true), {0, 1.5f, 0}, {0.6f, 3, 0.6f}, MeshKind::Cylinder);
}

void training(engine::Scene& s, Obj& root) {
    flat(s, root, "Grass", col("grass", 0.36f, 0.62f, 0.30f), {0, 0, 12}, {170, 170});
    flat(s, root, "Pad", col("pad", 0.33f, 0.34f, 0.36f), {0, 0.005f, 12}, {76, 84});
    auto white = col("paint", 0.92f, 0.92f, 0.90f, 0.1f, true);
    flat(s, root, "EdgeL", white, {-38, 0.01f, 12}, {0.3f, 84});
    flat(s, root, "EdgeR", white, {38, 0.01f, 12}, {0.3f, 84});
    // Tyre stacks, a grandstand and flags.
    for (int i = 0; i < 10; ++i) {
        auto& stack = s.create("Tyres", &root);
        stack.transform().localPosition = ring(i * 36.0f + 18, 46);
        for (int k = 0; k < 3; ++k)
            box(s, stack, "Tyre", col(k == 1 ? "tyreRed" : "tyre", k == 1 ? 0.8f : 0.08f, 0.08f, 0.08f), {0, 0.25f + k * 0.5f, 0},
                {1.2f, 0.5f, 1.2f}, MeshKind::Cylinder);
    }
    auto& stand = s.create("Grandstand", &root);
    stand.transform().localPosition = {60, 0, 12};
    for (int step = 0; step < 5; ++step)
        box(s, stand, "Step", col(step % 2 ? "standA" : "standB", 0.2f + 0.1f * (step % 2), 0.35f, 0.75f), {step * 1.5f, 0.5f + step * 0.8f, 0},
            {1.5f, 1 + step * 1.6f, 40});
    box(s, stand, "Roof", col("standRoof", 0.9f, 0.9f, 0.92f), {3.5f, 7.5f, 0}, {8, 0.3f, 42});
    for (int i = 0; i < 6; ++i) {
        auto& pole = box(s, root, "FlagPole", col("pole", 0.25f, 0.26f, 0.28f), ring(i * 60.0f, 52) + glm::vec3(0, 3, 0), {0.15f, 6, 0.15f},
                         MeshKind::Cylinder);
        box(s, pole, "Flag", col(i % 2 ? "flagA" : "flagB", i % 2 ? 1.0f : 0.1f, 0.6f, i % 2 ? 0.1f : 0.9f, 0.2f, true), {0.7f, 2.4f, 0},
            {1.4f, 0.9f, 0.05f});
    }
    for (int i = 0; i < 8; ++i) tree(s, root, ring(i * 45.0f, 70), 6);
}

void docks(engine::Scene& s, Obj& root) {
    flat(s, root, "Quay", col("quay", 0.62f, 0.62f, 0.60f), {0, 0, 12}, {170, 170});
    flat(s, root, "Water", col("sea", 0.12f, 0.35f, 0.55f, 0.9f), {0, -0.3f, 140}, {400, 90});
    box(s, root, "QuayEdge", col("edge", 0.9f, 0.75f, 0.1f), {0, 0.1f, 96}, {170, 0.2f, 0.6f});
    const char* cols[] = {"boxRed", "boxBlue", "boxGreen", "boxYellow"};
    const float rgb[4][3] = {{0.72f, 0.18f, 0.14f}, {0.15f, 0.35f, 0.66f}, {0.18f, 0.52f, 0.30f}, {0.92f, 0.70f, 0.12f}};
    for (int i = 0; i < 12; ++i) {
        const glm::vec3 at = ring(i * 30.0f + 15, 50);
        const int high = 1 + (i % 3);
        for (int k = 0; k < high; ++k) {
            const int c = (i + k) % 4;
            box(s, root, "Stacked", col(cols[c], rgb[c][0], rgb[c][1], rgb[c][2], 0.35f), at + glm::vec3(0, 1.3f + k * 2.6f, 0), {6, 2.6f, 2.45f});
        }
    }
    // A gantry crane over the quay.
    auto& crane = s.create("Crane", &root);
    crane.transform().localPosition = {0, 0, 88};
    auto steel = col("crane", 0.9f, 0.45f, 0.1f, 0.3f);
    for (float x : {-14.0f, 14.0f})
        for (float z : {-4.0f, 4.0f}) box(s, crane, "Leg", steel, {x, 9, z}, {0.8f, 18, 0.8f});
    box(s, crane, "Beam", steel, {0, 18.5f, 0}, {30, 1.2f, 9});
    box(s, crane, "Boom", steel, {0, 18.5f, 20}, {2, 1, 30});
    box(s, crane, "Cab", col("cab", 0.9f, 0.9f, 0.9f), {4, 16.8f, 0}, {3, 2.2f, 3});
    for (int i = 0; i < 16; ++i)
        box(s, root, "Bollard", col("bollard", 0.15f, 0.15f, 0.16f), {-75 + i * 10.0f, 0.4f, 95}, {0.5f, 0.8f, 0.5f}, MeshKind::Cylinder);
}

} // namespace

void buildWorld(engine::Scene& s, game::GameManager& gm) {
    // One solid ground under every mode.
    auto& ground = s.create("Ground");
    ground.transform().localPosition = {0, -0.5f, 12};
    ground.add<engine::BoxCollider>(glm::vec3(400, 1, 400));

    const char* names[] = {"Mode1-ClassicLot", "Mode2-CityPlaza", "Mode3-ConeHurdles", "Mode4-ChallengeDocks"};
    void (*builders[])(engine::Scene&, Obj&) = {classic, modern, training, docks};
    for (int m = 0; m < 4; ++m) {
        auto& root = s.create(names[m]);
        builders[m](s, root);
        gm.modes.push_back(root);
    }

    // The boom barrier of level 2: its arm (first child) lifts when the
    // player brakes in front of it.
    auto& barrier = s.create("Barrier");
    barrier.transform().localPosition = {0, 0, 14};
    auto& arm = s.create("Arm", &barrier);
    arm.transform().localPosition = {-3.6f, 1.05f, 0};
    arm.setTag("FailObject");
    arm.add<engine::BoxCollider>(glm::vec3(7.0f, 0.2f, 0.25f), glm::vec3(3.5f, 0, 0));
    auto& bar = arm.add<engine::MeshRenderer>(MeshKind::Box, looks::prop("gateArm"));
    bar.size = {7.0f, 0.16f, 0.16f};
    bar.offset = {3.5f, 0, 0};
    for (int i = 0; i < 4; ++i) {
        auto& band = s.create("Band", &arm);
        band.transform().localPosition = {0.9f + i * 1.75f, 0, 0};
        band.add<engine::MeshRenderer>(MeshKind::Box, looks::prop("barrierRed")).size = {0.8f, 0.17f, 0.17f};
    }
    engine::AnimationClip lift;
    lift.name = "lift";
    lift.length = 1.0f;
    lift.rotation = {{0, glm::quat(1, 0, 0, 0)}, {1.0f, glm::angleAxis(glm::radians(82.0f), glm::vec3(0, 0, 1))}};
    arm.add<engine::Animation>().clips.push_back(lift);
    for (float x : {-3.9f, 3.9f}) {
        auto& post = s.create("Post", &barrier);
        post.transform().localPosition = {x, 0, 0};
        post.setTag("FailObject");
        post.add<engine::BoxCollider>(glm::vec3(0.5f, 1.3f, 0.5f), glm::vec3(0, 0.65f, 0));
        post.add<engine::MeshRenderer>(MeshKind::Box, looks::prop(x < 0 ? "barrierRed" : "steel")).size = {0.5f, 1.3f, 0.5f};
        post.get<engine::MeshRenderer>()->offset = {0, 0.65f, 0};
    }
    barrier.setActive(false);
    gm.barrier = barrier;
}

} // namespace content::gameplay
