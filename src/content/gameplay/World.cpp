// The ground, the four mode sceneries with the walls that close each lot,
// and the level-2 barrier.
//
// Everything that stands up is solid and a hazard ("FailObject"): walls,
// buildings, trees, lamps, parked shells, container stacks, tyres, bollards.
// Only what lies flat is not: the ground, paint, water, low kerb stones.

#include "content/gameplay/GameplayParts.h"
#include "content/gameplay/LevelMaterials.h"
#include "content/gameplay/PlaceLight.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "content/gameplay/WorldBounds.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/render/LampLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SceneLight.h"
#include "engine/core/Scene.h"
#include "game/gameplay/GameManager.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace content::gameplay {
namespace {

using engine::MeshKind;
using M = std::shared_ptr<engine::Material>;

// A drawn piece without a collider. The centre is relative to the parent, so a part hung on a wall
// or tower is measured from the middle of that piece, not from the ground.
Obj& box(engine::Scene& s, Obj& parent, const char* name, M m, glm::vec3 centre, glm::vec3 size, MeshKind kind = MeshKind::Box) {
    auto& o = s.create(name, &parent);
    o.transform().localPosition = centre;
    auto& r = o.add<engine::MeshRenderer>(kind, std::move(m));
    r.size = size;
    return o;
}

// Makes a piece solid in its drawn shape (round kinds get a cylinder) and a hazard.
Obj& hard(Obj& o) {
    // Reads the size and offset from the renderer, so the object must already have one with its
    // final size; later changes to the drawing do not reach the collider.
    auto* r = o.get<engine::MeshRenderer>();
    const glm::vec3 size = r->size;
    if (r->mesh == MeshKind::Box) o.add<engine::BoxCollider>(size, r->offset);
    else o.add<engine::CylinderCollider>(std::max(size.x, size.z), size.y, r->offset);
    o.setTag("FailObject");
    return o;
}

Obj& solidBox(engine::Scene& s, Obj& parent, const char* name, M m, glm::vec3 centre, glm::vec3 size, MeshKind kind = MeshKind::Box) {
    return hard(box(s, parent, name, std::move(m), centre, size, kind));
}

// Ground and paint: a thin plane that gets no collider and casts no shadow. Layers lying on one
// another need slightly different heights, such as 0, 0.005 and 0.01, or they flicker where they
// share a plane.
Obj& flat(engine::Scene& s, Obj& parent, const char* name, M m, glm::vec3 centre, glm::vec2 size) {
    auto& o = box(s, parent, name, std::move(m), centre, {size.x, 0.01f, size.y}, MeshKind::Plane);
    o.get<engine::MeshRenderer>()->castsShadow = false;
    return o;
}

M col(const char* name, float r, float g, float b, float shine = 0.15f, bool unlit = false, const char* texture = "") {
    return looks::get(std::string("world.") + name, {r, g, b, 1}, shine, unlit, texture);
}

// A paint with a generated surface (a matte one, lit by the sun).
M worn(const char* name, const char* texture, float r, float g, float b, float shine = 0.15f) {
    return col(name, r, g, b, shine, false, texture);
}

// Points on a ring around the play area (levels stay within about 32 m of
// the start), so scenery never stands on a course.
glm::vec3 ring(float angleDeg, float radius) {
    // Angle 0 points along +z and the centre is at z = 12, the middle of the ground: ring(90, 40)
    // gives (40, 0, 12) and ring(0, 62) gives (0, 0, 74).
    const float a = glm::radians(angleDeg);
    return {std::sin(a) * radius, 0, 12 + std::cos(a) * radius};
}

// `h` is the full height and `at` the foot. With h = 5 the trunk runs from 0 to 2.5 and the crown
// from 2 to 5, overlapping so that no gap shows.
void tree(engine::Scene& s, Obj& parent, glm::vec3 at, float h) {
    auto& t = s.create("Tree", &parent);
    t.transform().localPosition = at;
    solidBox(s, t, "Trunk", col("trunk", 0.45f, 0.30f, 0.18f), {0, h * 0.25f, 0}, {0.35f, h * 0.5f, 0.35f}, MeshKind::Cylinder);
    solidBox(s, t, "Crown", col("leaves", 0.22f, 0.55f, 0.25f), {0, h * 0.7f, 0}, {h * 0.55f, h * 0.6f, h * 0.55f}, MeshKind::Sphere);
}

void streetLamp(engine::Scene& s, Obj& parent, glm::vec3 at) {
    auto& l = s.create("StreetLamp", &parent);
    l.transform().localPosition = at;
    solidBox(s, l, "Pole", col("pole", 0.25f, 0.26f, 0.28f), {0, 3, 0}, {0.2f, 6, 0.2f}, MeshKind::Cylinder);
    auto& head = solidBox(s, l, "Head", col("lampLight", 1.0f, 0.95f, 0.75f, 0.1f, true), {0, 6.05f, 0}, {0.7f, 0.15f, 0.4f});
    auto& light = head.add<engine::LampLight>();
    light.color = {kSodium[0], kSodium[1], kSodium[2], 1};
    light.range = 16.0f;
    light.offset = {0, -0.2f, 0};
}

// A floodlight mast of the port: a tall pole with a bank of lamps that
// lights a wide pool of the quay after dark.
void floodlight(engine::Scene& s, Obj& parent, glm::vec3 at) {
    auto& l = s.create("Floodlight", &parent);
    l.transform().localPosition = at;
    solidBox(s, l, "Mast", col("mast", 0.30f, 0.31f, 0.33f), {0, 5, 0}, {0.35f, 10, 0.35f}, MeshKind::Cylinder);
    auto& head = solidBox(s, l, "Lamps", col("lampLight", 1.0f, 0.95f, 0.75f, 0.1f, true), {0, 10.1f, 0}, {1.6f, 0.3f, 0.5f});
    auto& light = head.add<engine::LampLight>();
    light.color = {kSodium[0], kSodium[1], kSodium[2], 1};
    light.range = 34.0f;
    light.offset = {0, -0.4f, 0};
}

// The walls that close a lot (WorldBounds), with a post every 8 m and a cap
// along the top so they read as built; `skipNorth` leaves the far side to
// the mode (the docks' sea wall at quayEdgeZ, which the side walls reach).
void perimeter(engine::Scene& s, Obj& root, M wall, M trim, float height, bool skipNorth = false) {
    auto& edge = s.create("Perimeter", &root);
    const float t = WorldBounds::wallThickness;
    const float x0 = WorldBounds::minX, x1 = WorldBounds::maxX, z0 = WorldBounds::minZ;
    const float z1 = skipNorth ? WorldBounds::quayEdgeZ : WorldBounds::maxZ;
    // Each length has two wall thicknesses added, so the walls overlap at the corners and leave no
    // gap. The walls stand outside the bounds: their inner faces lie on minX, maxX and minZ, and
    // the space within keeps its full size.
    const float cx = (x0 + x1) * 0.5f, cz = (z0 + z1) * 0.5f, w = x1 - x0 + 2 * t, d = z1 - z0 + 2 * t;
    struct Side { const char* name; glm::vec3 at; glm::vec3 size; };
    std::vector<Side> sides = {{"WallSouth", {cx, height * 0.5f, z0 - t * 0.5f}, {w, height, t}},
                               {"WallWest", {x0 - t * 0.5f, height * 0.5f, cz}, {t, height, d}},
                               {"WallEast", {x1 + t * 0.5f, height * 0.5f, cz}, {t, height, d}}};
    if (!skipNorth) sides.push_back({"WallNorth", {cx, height * 0.5f, z1 + t * 0.5f}, {w, height, t}});
    for (const Side& side : sides) {
        auto& o = solidBox(s, edge, side.name, wall, side.at, side.size);
        // Multiplying by (1, 0, 1) drops the wall's height, then the cap gets 0.1 of its own and
        // overhangs by 0.06 on each side. Its centre is 0.05 above the wall's top, so it rests on
        // it. Cap and posts stay without colliders because the wall behind them already stops the
        // car.
        box(s, o, "Cap", trim, {0, height * 0.5f + 0.05f, 0}, side.size * glm::vec3(1, 0, 1) + glm::vec3(0.12f, 0.1f, 0.12f));
        const bool alongX = side.size.x > side.size.z;
        const float length = alongX ? side.size.x : side.size.z;
        // Posts start 4 m from one end: a wall 20 m long gets them at -6 and 2. Each begins at the
        // wall's foot and rises 0.2 above its top, so it also stands clear of the cap.
        for (float u = -length * 0.5f + 4; u < length * 0.5f; u += 8)
            box(s, o, "Post", trim, alongX ? glm::vec3(u, 0.1f, 0) : glm::vec3(0, 0.1f, u), {0.45f, height + 0.2f, t + 0.15f});
    }
}

// The horizon round a lot, so that it sits somewhere: low calm shapes far
// past the walls (140-190 m out, half lost in the haze), on open land that
// reaches the fog. Only to look at: no colliders, no shadows.
enum class Horizon { Town, Woods, Port };

void far(engine::Scene& s, Obj& parent, const char* name, M m, glm::vec3 centre, glm::vec3 size, MeshKind kind = MeshKind::Box) {
    box(s, parent, name, std::move(m), centre, size, kind).get<engine::MeshRenderer>()->castsShadow = false;
}

void horizon(engine::Scene& s, Obj& root, Horizon kind, M land, float landHeight = -0.04f) {
    auto& h = s.create("Horizon", &root);
    flat(s, h, "Land", std::move(land), {0, landHeight, 12}, {620, 620});
    constexpr float from = -180.0f, to = 180.0f;
    auto townA = col("farTownA", 0.52f, 0.58f, 0.68f, 0.05f), townB = col("farTownB", 0.62f, 0.64f, 0.70f, 0.05f);
    auto pine = col("farPine", 0.16f, 0.34f, 0.22f, 0.05f), leaf = col("farLeaf", 0.24f, 0.42f, 0.24f, 0.05f);
    auto craneSteel = col("farCrane", 0.78f, 0.36f, 0.16f, 0.05f);
    const int count = 40;
    for (int i = 0; i < count; ++i) {
        const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
        const float angle = from + (to - from) * t;
        // A fixed scatter (no random source: every run the same skyline).
        const int k = (i * 37 + 11) % 17;
        const glm::vec3 at = ring(angle, 150.0f + static_cast<float>(k % 5) * 10.0f);
        const glm::vec3 out = glm::normalize(at - glm::vec3(0, 0, 12));
        switch (kind) {
        case Horizon::Town: {
            const float height = 10.0f + static_cast<float>(k) * 2.2f;
            const float width = 12.0f + static_cast<float>(k % 4) * 4.0f;
            far(s, h, "Block", i % 2 ? townA : townB, at + glm::vec3(0, height * 0.5f, 0), {width, height, width * 0.8f});
            if (k % 3 == 0) far(s, h, "Roof", townB, at + glm::vec3(0, height + 1.0f, 0), {width * 0.4f, 2.0f, width * 0.3f});
            break;
        }
        case Horizon::Woods:
            for (int j = 0; j < 3; ++j) {
                const glm::vec3 p = at + glm::vec3(out.z, 0, -out.x) * (static_cast<float>(j) - 1.0f) * 9.0f;
                const float height = 9.0f + static_cast<float>((k + j * 5) % 7);
                if ((k + j) % 3 == 0)
                    far(s, h, "Crown", leaf, p + glm::vec3(0, height * 0.55f, 0), {height * 0.8f, height * 0.8f, height * 0.8f},
                        MeshKind::Sphere);
                else
                    far(s, h, "Pine", pine, p + glm::vec3(0, height * 0.5f, 0), {height * 0.45f, height, height * 0.45f}, MeshKind::Cone);
            }
            break;
        case Horizon::Port:
            if (i % 4 == 0 && std::abs(angle) < 80.0f) {
                // A quay crane: two legs, the beam, the boom out over the water.
                for (float side : {-1.0f, 1.0f})
                    far(s, h, "CraneLeg", craneSteel, at + glm::vec3(side * 5.0f, 11, 0), {1.2f, 22, 1.2f});
                far(s, h, "CraneBeam", craneSteel, at + glm::vec3(0, 22.5f, 0), {12, 1.6f, 2});
                far(s, h, "CraneBoom", craneSteel, at + glm::vec3(0, 24.5f, 0) - out * 14.0f, {2, 1.2f, 30});
            } else {
                const float height = 6.0f + static_cast<float>(k % 6) * 3.0f;
                far(s, h, "Shed", i % 2 ? townA : townB, at + glm::vec3(0, height * 0.5f, 0), {22, height, 14});
            }
            break;
        }
    }
}

void classic(engine::Scene& s, Obj& root) {
    flat(s, root, "Asphalt", worn("asphalt", "asphalt", 0.25f, 0.26f, 0.28f), {0, 0, 12}, {170, 170});
    auto line = col("paint", 0.92f, 0.92f, 0.90f, 0.1f, true, "paint");
    // Rows of painted bays on both sides of the lot, some taken.
    for (int side : {-1, 1})
        for (int i = 0; i < 14; ++i) {
            const float z = -24 + i * 5.0f;
            flat(s, root, "BayLine", line, {side * 44.0f, 0.01f, z}, {7, 0.15f});
            if ((i * 7 + side) % 3 == 0) {
                auto& car = solidBox(s, root, "ParkedShell",
                                     col(i % 2 ? "shellBlue" : "shellRed", i % 2 ? 0.2f : 0.7f, 0.25f, i % 2 ? 0.6f : 0.2f, 0.6f),
                                     {side * 44.0f, 0.75f, z + 2.5f}, {4.2f, 1.3f, 1.8f});
                solidBox(s, car, "Roof", col("shellGlass", 0.15f, 0.2f, 0.28f, 0.9f), {side * 0.3f, 0.9f, 0}, {2.2f, 0.6f, 1.6f});
            }
        }
    for (int i = 0; i < 8; ++i) streetLamp(s, root, ring(i * 45.0f + 22.5f, 40));
    // Kerb stones and hedges along the sides; a kiosk at the far end.
    for (float x : {-52.0f, 52.0f}) {
        box(s, root, "Kerb", worn("kerb", "kerb", 0.8f, 0.78f, 0.72f), {x, 0.06f, 12}, {0.5f, 0.12f, 120});
        solidBox(s, root, "Hedge", worn("hedge", "hedge", 0.2f, 0.45f, 0.2f), {x * 1.06f, 0.6f, 12}, {1.6f, 1.2f, 118});
    }
    auto& kiosk = solidBox(s, root, "Kiosk", col("kiosk", 0.95f, 0.92f, 0.85f), {0, 1.6f, 70}, {10, 3.2f, 6});
    solidBox(s, kiosk, "Awning", col("awning", 0.9f, 0.3f, 0.2f), {0, 1.8f, -3.3f}, {10.4f, 0.2f, 1.4f});
    solidBox(s, kiosk, "Sign", col("sign", 0.2f, 0.5f, 0.9f, 0.2f, true), {0, 2.4f, -3.05f}, {3, 0.8f, 0.1f});
    for (int i = 0; i < 10; ++i) tree(s, root, ring(i * 36.0f, 62), 5 + (i % 3));
    horizon(s, root, Horizon::Town, col("farField", 0.40f, 0.52f, 0.34f));
    perimeter(s, root, worn("brick", "kerb", 0.62f, 0.30f, 0.22f), col("coping", 0.78f, 0.76f, 0.72f), 1.2f);
}

void modern(engine::Scene& s, Obj& root) {
    flat(s, root, "Paving", worn("paving", "concrete", 0.72f, 0.70f, 0.66f), {0, 0, 12}, {170, 170});
    flat(s, root, "Road", worn("road", "asphalt", 0.28f, 0.29f, 0.31f), {0, 0.005f, 12}, {70, 80});
    for (int i = 0; i < 9; ++i) {
        const glm::vec3 at = ring(i * 40.0f + 10, 58);
        const float h = 18 + 9 * ((i * 5) % 4);
        auto& tower = solidBox(s, root, "Tower", col(i % 2 ? "towerA" : "towerB", 0.35f, 0.55f + 0.05f * (i % 3), 0.8f, 0.9f),
                               at + glm::vec3(0, h * 0.5f, 0), {12, h, 12});
        for (int f = 1; f < h / 4; ++f)
            box(s, tower, "Floor", col("towerBand", 0.9f, 0.92f, 0.95f), {0, -h * 0.5f + f * 4.0f, 0}, {12.2f, 0.3f, 12.2f});
    }
    for (int i = 0; i < 12; ++i) {
        const glm::vec3 at = ring(i * 30.0f, 42);
        solidBox(s, root, "Planter", col("planter", 0.55f, 0.55f, 0.58f), at + glm::vec3(0, 0.4f, 0), {2.4f, 0.8f, 2.4f});
        tree(s, root, at + glm::vec3(0, 0.8f, 0), 4);
    }
    auto& fountain = solidBox(s, root, "Fountain", col("stone", 0.8f, 0.78f, 0.74f), {0, 0.5f, 68}, {10, 1, 10}, MeshKind::Cylinder);
    box(s, fountain, "Water", col("water", 0.3f, 0.6f, 0.95f, 0.9f), {0, 0.52f, 0}, {9, 0.05f, 9}, MeshKind::Cylinder);
    solidBox(s, fountain, "Jet", col("jet", 0.8f, 0.93f, 1.0f, 0.9f, true), {0, 1.5f, 0}, {0.6f, 3, 0.6f}, MeshKind::Cylinder);
    horizon(s, root, Horizon::Town, col("farPaving", 0.60f, 0.59f, 0.56f));
    perimeter(s, root, worn("stoneWall", "concrete", 0.66f, 0.64f, 0.60f), col("railing", 0.25f, 0.26f, 0.28f), 1.0f);
}

void training(engine::Scene& s, Obj& root) {
    flat(s, root, "Grass", worn("grass", "grass", 0.36f, 0.62f, 0.30f), {0, 0, 12}, {170, 170});
    flat(s, root, "Pad", worn("pad", "wet asphalt", 0.30f, 0.31f, 0.33f), {0, 0.005f, 12}, {76, 84});
    auto white = col("paint", 0.92f, 0.92f, 0.90f, 0.1f, true, "paint");
    flat(s, root, "EdgeL", white, {-38, 0.01f, 12}, {0.3f, 84});
    flat(s, root, "EdgeR", white, {38, 0.01f, 12}, {0.3f, 84});
    // Tyre stacks, a grandstand and flags.
    for (int i = 0; i < 10; ++i) {
        auto& stack = s.create("Tyres", &root);
        stack.transform().localPosition = ring(i * 36.0f + 18, 46);
        for (int k = 0; k < 3; ++k)
            solidBox(s, stack, "Tyre", col(k == 1 ? "tyreRed" : "tyre", k == 1 ? 0.8f : 0.08f, 0.08f, 0.08f), {0, 0.25f + k * 0.5f, 0},
                     {1.2f, 0.5f, 1.2f}, MeshKind::Cylinder);
    }
    auto& stand = s.create("Grandstand", &root);
    stand.transform().localPosition = {60, 0, 12};
    for (int step = 0; step < 5; ++step)
        solidBox(s, stand, "Step", col(step % 2 ? "standA" : "standB", 0.2f + 0.1f * (step % 2), 0.35f, 0.75f),
                 {step * 1.5f, 0.5f + step * 0.8f, 0}, {1.5f, 1 + step * 1.6f, 40});
    solidBox(s, stand, "Roof", col("standRoof", 0.9f, 0.9f, 0.92f), {3.5f, 7.5f, 0}, {8, 0.3f, 42});
    for (int i = 0; i < 6; ++i) {
        auto& pole = solidBox(s, root, "FlagPole", col("pole", 0.25f, 0.26f, 0.28f), ring(i * 60.0f, 52) + glm::vec3(0, 3, 0),
                              {0.15f, 6, 0.15f}, MeshKind::Cylinder);
        box(s, pole, "Flag", col(i % 2 ? "flagA" : "flagB", i % 2 ? 1.0f : 0.1f, 0.6f, i % 2 ? 0.1f : 0.9f, 0.2f, true), {0.7f, 2.4f, 0},
            {1.4f, 0.9f, 0.05f});
    }
    for (int i = 0; i < 8; ++i) tree(s, root, ring(i * 45.0f, 70), 6);
    horizon(s, root, Horizon::Woods, col("farMeadow", 0.34f, 0.55f, 0.30f));
    // A track's edge: a red and white crash wall.
    perimeter(s, root, col("crashWall", 0.85f, 0.18f, 0.15f), col("crashWallWhite", 0.95f, 0.95f, 0.95f), 1.0f);
}

void docks(engine::Scene& s, Obj& root) {
    flat(s, root, "Quay", worn("quay", "concrete", 0.60f, 0.60f, 0.58f), {0, 0, 12}, {170, 170});
    flat(s, root, "Water", col("sea", 0.12f, 0.35f, 0.55f, 0.9f), {0, -0.3f, 140}, {400, 90});
    // The quay ends in a sea wall the car cannot get over.
    auto& edge = solidBox(s, root, "SeaWall", worn("edge", "rust", 0.9f, 0.75f, 0.1f), {0, 0.45f, WorldBounds::quayEdgeZ + 0.3f},
                          {WorldBounds::maxX - WorldBounds::minX + 2 * WorldBounds::wallThickness, 0.9f, 0.6f});
    box(s, edge, "Stripe", col("edgeStripe", 0.15f, 0.15f, 0.16f), {0, 0.3f, -0.31f}, {edge.get<engine::MeshRenderer>()->size.x, 0.12f, 0.01f});
    const char* cols[] = {"boxRed", "boxBlue", "boxGreen", "boxYellow"};
    const float rgb[4][3] = {{0.72f, 0.18f, 0.14f}, {0.15f, 0.35f, 0.66f}, {0.18f, 0.52f, 0.30f}, {0.92f, 0.70f, 0.12f}};
    for (int i = 0; i < 12; ++i) {
        const glm::vec3 at = ring(i * 30.0f + 15, 50);
        const int high = 1 + (i % 3);
        for (int k = 0; k < high; ++k) {
            const int c = (i + k) % 4;
            solidBox(s, root, "Stacked", worn(cols[c], "container", rgb[c][0], rgb[c][1], rgb[c][2], 0.35f), at + glm::vec3(0, 1.3f + k * 2.6f, 0),
                     {6, 2.6f, 2.45f});
        }
    }
    // A gantry crane over the quay.
    auto& crane = s.create("Crane", &root);
    crane.transform().localPosition = {0, 0, 88};
    auto steel = worn("crane", "rust", 0.9f, 0.45f, 0.1f, 0.3f);
    for (float x : {-14.0f, 14.0f})
        for (float z : {-4.0f, 4.0f}) solidBox(s, crane, "Leg", steel, {x, 9, z}, {0.8f, 18, 0.8f});
    solidBox(s, crane, "Beam", steel, {0, 18.5f, 0}, {30, 1.2f, 9});
    solidBox(s, crane, "Boom", steel, {0, 18.5f, 20}, {2, 1, 30});
    solidBox(s, crane, "Cab", col("cab", 0.9f, 0.9f, 0.9f), {4, 16.8f, 0}, {3, 2.2f, 3});
    for (int i = 0; i < 16; ++i)
        solidBox(s, root, "Bollard", col("bollard", 0.15f, 0.15f, 0.16f), {-75 + i * 10.0f, 0.4f, WorldBounds::quayEdgeZ - 1.0f},
                 {0.5f, 0.8f, 0.5f}, MeshKind::Cylinder);
    // Over the water, the far quays' cranes; behind the yard, sheds. The
    // land lies under the sea.
    horizon(s, root, Horizon::Port, col("farQuay", 0.52f, 0.53f, 0.53f), -0.6f);
    perimeter(s, root, col("fence", 0.55f, 0.58f, 0.60f), col("fencePost", 0.30f, 0.32f, 0.34f), 1.6f, true);
    // Floodlights between the stacks, lighting the quay at dusk and at night.
    for (int i = 0; i < 6; ++i) floodlight(s, root, ring(i * 60.0f, 42));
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
        // The mode's place at its hour; a level played at night brings its own.
        root.add<engine::SceneLight>(modeLight(m + 1));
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
