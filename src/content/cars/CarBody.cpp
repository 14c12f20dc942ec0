#include "content/cars/CarBody.h"

#include "content/cars/CarCatalog.h"
#include "engine/assets/Assets.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/core/Scene.h"

#include <string>

namespace content {
namespace {

using engine::Color;
using engine::MeshKind;

// Shape of one body style, in metres. The body sits on the ground line
// with the wheels' lowest point at y = 0.
struct Shape {
    float width, length;
    float sillHeight;   // underside of the body
    float beltHeight;   // top of the lower body (bonnet line)
    float roofHeight;
    float cabinLength;
    float cabinOffset;  // +z: cabin towards the front
    float wheelRadius;
    float wheelBase;    // distance between the axles
};

Shape shapeOf(BodyStyle s) {
    switch (s) {
    case BodyStyle::Hatch: return {1.75f, 3.9f, 0.30f, 0.95f, 1.50f, 2.1f, -0.35f, 0.33f, 2.5f};
    case BodyStyle::Sedan: return {1.85f, 4.6f, 0.30f, 0.95f, 1.45f, 2.2f, -0.15f, 0.34f, 2.8f};
    case BodyStyle::Pickup: return {1.95f, 5.1f, 0.45f, 1.20f, 1.85f, 1.7f, 0.55f, 0.42f, 3.2f};
    case BodyStyle::Sports: return {1.90f, 4.4f, 0.22f, 0.78f, 1.18f, 1.8f, -0.45f, 0.34f, 2.7f};
    case BodyStyle::Van: return {1.95f, 4.9f, 0.35f, 1.05f, 2.15f, 3.9f, -0.35f, 0.36f, 3.1f};
    }
    return shapeOf(BodyStyle::Hatch);
}

std::shared_ptr<engine::Material> mat(const std::string& name, Color c, float shine = 0.2f, bool unlit = false) {
    auto m = engine::Assets::material(name, c);
    if (m->name.empty()) m->name = name;
    m->shininess = shine;
    m->unlit = unlit;
    return m;
}

engine::SceneObject& part(engine::Scene& s, engine::SceneObject& parent, const char* name, MeshKind kind,
                          std::shared_ptr<engine::Material> m, glm::vec3 centre, glm::vec3 size) {
    auto& o = s.create(name, &parent);
    o.transform().localPosition = centre;
    auto& r = o.add<engine::MeshRenderer>(kind, std::move(m));
    r.size = size;
    return o;
}

} // namespace

CarDimensions carDimensions(const CarInfo& car) {
    const Shape sh = shapeOf(car.style);
    return {sh.width * 0.5f, sh.length * 0.5f, sh.roofHeight, sh.beltHeight, sh.cabinLength, sh.cabinOffset};
}

CarBodyParts buildCarBody(engine::Scene& s, engine::SceneObject& parent, const CarInfo& car, bool withWheels) {
    const Shape sh = shapeOf(car.style);
    const std::string id = "car." + car.id;
    auto paint = mat(id + ".body", car.body, 0.7f);
    auto accent = mat(id + ".accent", car.accent, 0.5f);
    auto glass = mat("car.glass", {0.12f, 0.17f, 0.24f, 1}, 0.9f);
    auto trim = mat("car.trim", {0.13f, 0.13f, 0.14f, 1}, 0.1f);
    auto tyre = mat("car.tyre", {0.08f, 0.08f, 0.09f, 1}, 0.05f);
    auto rim = mat("car.rim", {0.78f, 0.80f, 0.83f, 1}, 0.8f);
    auto headlight = mat("car.headlight", {1.0f, 0.97f, 0.82f, 1}, 0.9f, true);
    auto tail = mat("car.taillight", {0.45f, 0.05f, 0.05f, 1}, 0.6f);
    auto brake = mat("car.brakelamp", {1.0f, 0.12f, 0.10f, 1}, 0.9f, true);

    CarBodyParts parts;
    auto& root = s.create("Body", &parent);
    parts.root = &root;
    const float w = sh.width, l = sh.length, hl = l * 0.5f;
    const float lowerH = sh.beltHeight - sh.sillHeight;
    const float lowerY = sh.sillHeight + lowerH * 0.5f;

    // Lower body, the whole length (a pickup's bed is built on it, below).
    part(s, root, "Chassis", MeshKind::Box, paint, {0, lowerY, 0}, {w, lowerH, l});
    // Bumpers and side skirts.
    part(s, root, "BumperFront", MeshKind::Box, trim, {0, sh.sillHeight + 0.12f, hl + 0.04f}, {w * 0.98f, 0.24f, 0.12f});
    part(s, root, "BumperRear", MeshKind::Box, trim, {0, sh.sillHeight + 0.12f, -hl - 0.04f}, {w * 0.98f, 0.24f, 0.12f});
    part(s, root, "SkirtLeft", MeshKind::Box, trim, {-w * 0.5f - 0.01f, sh.sillHeight + 0.06f, 0}, {0.04f, 0.12f, l * 0.62f});
    part(s, root, "SkirtRight", MeshKind::Box, trim, {w * 0.5f + 0.01f, sh.sillHeight + 0.06f, 0}, {0.04f, 0.12f, l * 0.62f});

    // Cabin: a slightly narrower box with glass on every side and an accent roof.
    const float cabH = sh.roofHeight - sh.beltHeight;
    const float cabW = w * (car.style == BodyStyle::Van ? 0.98f : 0.86f);
    const float cabY = sh.beltHeight + cabH * 0.5f;
    const float cz = sh.cabinOffset, cl = sh.cabinLength;
    auto& cabin = part(s, root, "Cabin", MeshKind::Box, paint, {0, cabY, cz}, {cabW, cabH, cl});
    (void)cabin;
    part(s, root, "Roof", MeshKind::Box, accent, {0, sh.roofHeight + 0.03f, cz}, {cabW * 0.96f, 0.06f, cl * 0.92f});
    const float glassH = cabH * 0.66f, glassY = sh.beltHeight + cabH * 0.45f;
    part(s, root, "Windscreen", MeshKind::Box, glass, {0, glassY, cz + cl * 0.5f + 0.01f}, {cabW * 0.88f, glassH, 0.04f});
    part(s, root, "RearWindow", MeshKind::Box, glass, {0, glassY, cz - cl * 0.5f - 0.01f}, {cabW * 0.84f, glassH * 0.9f, 0.04f});
    part(s, root, "WindowLeft", MeshKind::Box, glass, {-cabW * 0.5f - 0.01f, glassY, cz}, {0.04f, glassH, cl * 0.86f});
    part(s, root, "WindowRight", MeshKind::Box, glass, {cabW * 0.5f + 0.01f, glassY, cz}, {0.04f, glassH, cl * 0.86f});
    part(s, root, "PillarLeft", MeshKind::Box, paint, {-cabW * 0.5f - 0.02f, glassY, cz + cl * 0.08f}, {0.05f, glassH, 0.08f});
    part(s, root, "PillarRight", MeshKind::Box, paint, {cabW * 0.5f + 0.02f, glassY, cz + cl * 0.08f}, {0.05f, glassH, 0.08f});

    switch (car.style) {
    case BodyStyle::Sports: // racing stripe and a rear wing
        part(s, root, "Stripe", MeshKind::Box, accent, {0, sh.beltHeight + 0.005f, 0}, {0.36f, 0.02f, l * 0.99f});
        part(s, root, "WingPostL", MeshKind::Box, trim, {-0.55f, sh.beltHeight + 0.12f, -hl + 0.25f}, {0.06f, 0.24f, 0.1f});
        part(s, root, "WingPostR", MeshKind::Box, trim, {0.55f, sh.beltHeight + 0.12f, -hl + 0.25f}, {0.06f, 0.24f, 0.1f});
        part(s, root, "Wing", MeshKind::Box, accent, {0, sh.beltHeight + 0.26f, -hl + 0.25f}, {w * 0.9f, 0.05f, 0.34f});
        break;
    case BodyStyle::Pickup: { // open bed behind the cab
        const float bedFront = cz - cl * 0.5f - 0.05f, bedBack = -hl + 0.05f;
        const float bedL = bedFront - bedBack, bedZ = (bedFront + bedBack) * 0.5f;
        part(s, root, "BedFloor", MeshKind::Box, trim, {0, sh.beltHeight + 0.01f, bedZ}, {w * 0.86f, 0.04f, bedL});
        part(s, root, "BedLeft", MeshKind::Box, paint, {-w * 0.5f + 0.05f, sh.beltHeight + 0.2f, bedZ}, {0.1f, 0.4f, bedL});
        part(s, root, "BedRight", MeshKind::Box, paint, {w * 0.5f - 0.05f, sh.beltHeight + 0.2f, bedZ}, {0.1f, 0.4f, bedL});
        part(s, root, "Tailgate", MeshKind::Box, accent, {0, sh.beltHeight + 0.2f, bedBack}, {w, 0.4f, 0.08f});
        part(s, root, "RollBar", MeshKind::Box, accent, {0, sh.beltHeight + 0.42f, bedFront - 0.1f}, {w * 0.9f, 0.06f, 0.06f});
        break;
    }
    case BodyStyle::Van: // a sliding-door line and a roof rack
        part(s, root, "DoorLine", MeshKind::Box, accent, {w * 0.5f + 0.02f, lowerY + 0.1f, -0.2f}, {0.02f, 0.12f, l * 0.6f});
        part(s, root, "DoorLineL", MeshKind::Box, accent, {-w * 0.5f - 0.02f, lowerY + 0.1f, -0.2f}, {0.02f, 0.12f, l * 0.6f});
        part(s, root, "RackL", MeshKind::Box, trim, {-cabW * 0.4f, sh.roofHeight + 0.1f, cz}, {0.05f, 0.05f, cl * 0.8f});
        part(s, root, "RackR", MeshKind::Box, trim, {cabW * 0.4f, sh.roofHeight + 0.1f, cz}, {0.05f, 0.05f, cl * 0.8f});
        break;
    case BodyStyle::Sedan: // chrome belt line
        part(s, root, "BeltL", MeshKind::Box, accent, {-w * 0.5f - 0.01f, sh.beltHeight - 0.04f, 0}, {0.02f, 0.04f, l * 0.8f});
        part(s, root, "BeltR", MeshKind::Box, accent, {w * 0.5f + 0.01f, sh.beltHeight - 0.04f, 0}, {0.02f, 0.04f, l * 0.8f});
        break;
    case BodyStyle::Hatch: // two-tone mirrors
        part(s, root, "MirrorL", MeshKind::Box, accent, {-cabW * 0.5f - 0.12f, sh.beltHeight + 0.1f, cz + cl * 0.35f}, {0.18f, 0.1f, 0.12f});
        part(s, root, "MirrorR", MeshKind::Box, accent, {cabW * 0.5f + 0.12f, sh.beltHeight + 0.1f, cz + cl * 0.35f}, {0.18f, 0.1f, 0.12f});
        break;
    }

    // Lights: headlights and grille in front; tail lamps at the back with
    // the brake lamps as their own objects so they can be shown and hidden.
    const float lampY = sh.beltHeight - 0.16f;
    part(s, root, "Grille", MeshKind::Box, trim, {0, lampY, hl + 0.005f}, {w * 0.38f, 0.16f, 0.02f});
    part(s, root, "HeadlightL", MeshKind::Box, headlight, {-w * 0.34f, lampY, hl + 0.01f}, {0.34f, 0.14f, 0.03f});
    part(s, root, "HeadlightR", MeshKind::Box, headlight, {w * 0.34f, lampY, hl + 0.01f}, {0.34f, 0.14f, 0.03f});
    part(s, root, "TailLightL", MeshKind::Box, tail, {-w * 0.36f, lampY, -hl - 0.005f}, {0.32f, 0.14f, 0.02f});
    part(s, root, "TailLightR", MeshKind::Box, tail, {w * 0.36f, lampY, -hl - 0.005f}, {0.32f, 0.14f, 0.02f});
    parts.brakeLampLeft = &part(s, root, "BrakeLampL", MeshKind::Box, brake, {-w * 0.36f, lampY, -hl - 0.02f}, {0.34f, 0.16f, 0.02f});
    parts.brakeLampRight = &part(s, root, "BrakeLampR", MeshKind::Box, brake, {w * 0.36f, lampY, -hl - 0.02f}, {0.34f, 0.16f, 0.02f});

    // Wheels with arches; the vehicle package may draw its own instead.
    const float axleF = sh.wheelBase * 0.5f, axleR = -sh.wheelBase * 0.5f;
    const float wx = w * 0.5f - 0.12f, r = sh.wheelRadius;
    const glm::vec3 at[4] = {{-wx, r, axleF}, {wx, r, axleF}, {-wx, r, axleR}, {wx, r, axleR}};
    const char* names[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    for (int i = 0; i < 4; ++i) {
        const float side = at[i].x < 0 ? -1.0f : 1.0f;
        part(s, root, "Arch", MeshKind::Box, trim, {side * (w * 0.5f + 0.005f), sh.sillHeight + 0.08f, at[i].z},
             {0.03f, 0.16f, r * 2.3f});
        if (!withWheels) continue;
        auto& wheel = part(s, root, names[i], MeshKind::Wheel, tyre, at[i], {0.26f, r * 2, r * 2});
        // The hub cap is a flat cylinder turned onto the wheel's axle (X).
        part(s, wheel, "Rim", MeshKind::Cylinder, rim, {side * 0.12f, 0, 0}, {r * 1.1f, 0.04f, r * 1.1f})
            .transform()
            .setLocalEulerDegrees({0, 0, 90});
        parts.wheels.push_back(&wheel);
    }
    return parts;
}

} // namespace content
