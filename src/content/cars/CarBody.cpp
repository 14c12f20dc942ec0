/*
 * Assembles a car from one CarInfo as a tree of scene objects: swept shapes for the main body,
 * then boxes for pillars, mirrors, style extras and lamps, then wheels if asked for. The
 * measurements come from the style's CarShape, so the boxes move with the body when a style is
 * resized. buildCarBody hands back plain pointers to the parts a caller needs later; the objects
 * themselves are created through the scene. buildCarWheel can also be called on its own, and
 * setRimStyle depends on the child name it gives the mesh.
 */
#include "content/cars/CarBody.h"

#include "content/cars/CarCatalog.h"
#include "content/cars/CarShapes.h"
#include "engine/assets/Assets.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"

#include <string>

namespace content {
namespace {

using engine::Color;
using engine::MeshKind;

// Shine, unlit and reflect are written on every call, even when the material already has a name,
// so calls that use the same name should pass the same values.
std::shared_ptr<engine::Material> mat(const std::string& name, Color c, float shine = 0.2f, bool unlit = false,
                                      float reflect = 0.0f) {
    auto m = engine::Assets::material(name, c);
    if (m->name.empty()) m->name = name;
    m->shininess = shine;
    m->unlit = unlit;
    m->reflect = reflect;
    return m;
}

engine::SceneObject& part(engine::Scene& s, engine::SceneObject& parent, const char* name, MeshKind kind,
                          std::shared_ptr<engine::Material> m, glm::vec3 centre, glm::vec3 size) {
    auto& o = s.create(name, &parent);
    o.transform().localPosition = centre;
    auto& r = o.add<engine::MeshRenderer>(kind, std::move(m));
    // The size goes on the renderer and not into the transform's scale, so it would not stretch
    // objects placed under this one.
    r.size = size;
    return o;
}

// Unlike part, this sets no size: the mesh shape brings its own measurements. With the default
// position the shape sits at the parent's origin, so the body shapes line up without offsets.
engine::SceneObject& shaped(engine::Scene& s, engine::SceneObject& parent, const char* name,
                            const std::shared_ptr<const engine::MeshShape>& shape, std::shared_ptr<engine::Material> m,
                            glm::vec3 at = glm::vec3(0.0f)) {
    auto& o = s.create(name, &parent);
    o.transform().localPosition = at;
    o.add<engine::MeshRenderer>(shape, std::move(m));
    return o;
}

} // namespace

// The order of the values must follow the fields of CarDimensions. Width and length are halved,
// the rest passes through: a body 1.8 wide and 4.2 long gives 0.9 and 2.1.
CarDimensions carDimensions(const CarInfo& car) {
    const CarShape sh = carShapeOf(car.style);
    return {sh.width * 0.5f, sh.length * 0.5f, sh.roofHeight, sh.beltHeight, sh.cabinLength, sh.cabinOffset};
}

engine::SceneObject& buildCarWheel(engine::Scene& s, engine::SceneObject& parent, const char* name, glm::vec3 centre,
                                   float radius, float width, engine::RimStyle rim) {
    auto tyre = mat("car.tyre", {0.07f, 0.07f, 0.08f, 1}, 0.05f);
    auto& wheel = s.create(name, &parent);
    wheel.transform().localPosition = centre;
    // The mesh is a child so that the half turn for the left side stays out of the wheel's own
    // transform, which is left free for spinning and steering.
    auto& mesh = s.create("Tyre", &wheel);
    // The shape's rim faces +X: the left wheels turn it round.
    if (centre.x < 0) mesh.transform().setLocalEulerDegrees({0, 180, 0});
    auto& r = mesh.add<engine::MeshRenderer>(engine::MeshShape::wheel(rim), tyre);
    // Width runs along X, the axle; the other two are the diameter. Radius 0.35 and width 0.26
    // give a size of 0.26 by 0.7 by 0.7.
    r.size = {width, radius * 2, radius * 2};
    return wheel;
}

void setRimStyle(engine::SceneObject& wheel, engine::RimStyle rim) {
    for (engine::SceneObject* child : wheel.children())
        if (auto* r = child->get<engine::MeshRenderer>(); r && child->name() == "Tyre") {
            // The size is saved and put back around setShape, so the new rim keeps the radius and
            // width the wheel was built with. A wheel without a child named "Tyre" is left as it
            // is.
            const glm::vec3 size = r->size;
            r->setShape(engine::MeshShape::wheel(rim));
            r->size = size;
        }
}

CarBodyParts buildCarBody(engine::Scene& s, engine::SceneObject& parent, const CarInfo& car, bool withWheels) {
    const CarShape sh = carShapeOf(car.style);
    const CarShapes& shapes = carShapes(car.style);
    // Paint and accent names carry the car's id, so two cars can differ in colour. Glass, trim,
    // tyre and lamp names are fixed and common to all cars.
    const std::string id = "car." + car.id;
    // The paint is one material (its colour may be chosen) with a clear-coat shine.
    auto paint = mat(id + ".body", car.body, 0.85f, false, 0.25f);
    auto accent = mat(id + ".accent", car.accent, 0.6f, false, 0.15f);
    auto glass = mat("car.glass", {0.07f, 0.10f, 0.14f, 1}, 0.95f, false, 0.8f);
    auto trim = mat("car.trim", {0.11f, 0.11f, 0.12f, 1}, 0.15f);
    // The lamp materials are unlit, so they keep their full colour whatever light falls on the
    // car.
    auto headlight = mat("car.headlight", {1.0f, 0.98f, 0.88f, 1}, 0.9f, true);
    auto tail = mat("car.taillight", {0.62f, 0.05f, 0.05f, 1}, 0.6f, true);
    auto brake = mat("car.brakelamp", {1.0f, 0.16f, 0.10f, 1}, 0.9f, true);

    CarBodyParts parts;
    auto& root = s.create("Body", &parent);
    parts.root = &root;
    const float w = sh.width, l = sh.length, hl = l * 0.5f;

    shaped(s, root, "Chassis", shapes.lower, paint);
    shaped(s, root, "Glass", shapes.glass, glass);
    shaped(s, root, "Roof", shapes.roof, paint);
    shaped(s, root, "BumperFront", shapes.bumperFront, trim);
    shaped(s, root, "BumperRear", shapes.bumperRear, trim);

    // The pillars between the side windows, on the glass.
    const float cz = sh.cabinOffset, cl = sh.cabinLength;
    // The van's cabin is nearly as wide as its body: at a width of 1.8 the half width is 0.882,
    // against 0.792 for the other styles.
    const float cabHalf = w * (car.style == BodyStyle::Van ? 0.49f : 0.44f);
    const float cabH = sh.roofHeight - sh.beltHeight;
    // Centred just under mid-height and 0.9 of the cabin's height, the pillar stays between belt
    // and roof. With a cabin 0.5 high it runs from 0.015 to 0.465 above the belt.
    const float pillarY = sh.beltHeight + cabH * 0.48f;
    // The glass leans inwards towards the roof, so about halfway up it has moved in by half the
    // tumblehome. The extra 0.005 brings the pillar out past that line. With a half width of 0.8
    // and a tumblehome of 0.2, X is 0.725.
    const float pillarX = cabHalf * (1.0f - glassTumblehome(car.style) * 0.5f) + 0.005f;
    // On the van the pillar stands further forward, because it also marks where the load space
    // begins.
    const float pillarZ = car.style == BodyStyle::Van ? cz + cl * 0.2f : cz + cl * 0.02f;
    part(s, root, "PillarLeft", MeshKind::Box, paint, {-pillarX, pillarY, pillarZ}, {0.05f, cabH * 0.9f, 0.10f});
    part(s, root, "PillarRight", MeshKind::Box, paint, {pillarX, pillarY, pillarZ}, {0.05f, cabH * 0.9f, 0.10f});

    // Mirrors at the foot of the windscreen, in the accent colour.
    const float mirrorZ = cz + cl * 0.5f - (car.style == BodyStyle::Van ? 0.8f : 0.55f);
    for (float side : {-1.0f, 1.0f}) {
        auto& m = part(s, root, side < 0 ? "MirrorL" : "MirrorR", MeshKind::Box, accent,
                       {side * (cabHalf + 0.1f), sh.beltHeight + 0.1f, mirrorZ}, {0.18f, 0.11f, 0.09f});
        // The sign of the side mirrors the angle, so the two housings are turned symmetrically.
        m.transform().setLocalEulerDegrees({0, side * 12.0f, 0});
    }

    // There is no default case: a style not handled here gets the common body without extras.
    switch (car.style) {
    case BodyStyle::Sports: // racing stripe and a rear wing
        part(s, root, "Stripe", MeshKind::Box, accent, {0, sh.beltHeight - 0.005f, 0.6f}, {0.36f, 0.02f, l * 0.42f});
        // The posts reach from 0.04 below the belt to 0.20 above it. The wing's underside is at
        // 0.185, so they run into both body and wing without a gap.
        part(s, root, "WingPostL", MeshKind::Box, trim, {-0.55f, sh.beltHeight + 0.08f, -hl + 0.3f}, {0.06f, 0.24f, 0.1f});
        part(s, root, "WingPostR", MeshKind::Box, trim, {0.55f, sh.beltHeight + 0.08f, -hl + 0.3f}, {0.06f, 0.24f, 0.1f});
        part(s, root, "Wing", MeshKind::Box, accent, {0, sh.beltHeight + 0.21f, -hl + 0.28f}, {w * 0.9f, 0.05f, 0.34f});
        break;
    case BodyStyle::Pickup: { // open bed behind the cab
        // The bed fills the space from just behind the cabin to just inside the tail. With the
        // cabin centred at 0.4 and 1.6 long, and a half length of 2.6, it runs from -0.45 to
        // -2.48: length 2.03, centre -1.465. A cabin reaching too far back would make the length
        // negative.
        const float bedFront = cz - cl * 0.5f - 0.05f, bedBack = -hl + 0.12f;
        const float bedL = bedFront - bedBack, bedZ = (bedFront + bedBack) * 0.5f;
        part(s, root, "BedFloor", MeshKind::Box, trim, {0, sh.beltHeight - 0.02f, bedZ}, {w * 0.84f, 0.04f, bedL});
        part(s, root, "BedLeft", MeshKind::Box, paint, {-w * 0.5f + 0.09f, sh.beltHeight + 0.16f, bedZ}, {0.1f, 0.36f, bedL});
        part(s, root, "BedRight", MeshKind::Box, paint, {w * 0.5f - 0.09f, sh.beltHeight + 0.16f, bedZ}, {0.1f, 0.36f, bedL});
        part(s, root, "Tailgate", MeshKind::Box, accent, {0, sh.beltHeight + 0.16f, bedBack}, {w - 0.2f, 0.36f, 0.08f});
        part(s, root, "RollBar", MeshKind::Box, accent, {0, sh.beltHeight + 0.38f, bedFront - 0.1f}, {w * 0.84f, 0.06f, 0.06f});
        break;
    }
    case BodyStyle::Van: { // a windowless load space, a sliding-door line and a roof rack
        // The pillar is 0.10 deep, so subtracting 0.05 starts the side panels exactly at its rear
        // face.
        const float loadBack = cz - cl * 0.5f + 0.02f, loadFront = pillarZ - 0.05f;
        const float loadL = loadFront - loadBack, loadZ = (loadFront + loadBack) * 0.5f;
        // The panels start 0.03 below the belt to overlap the lower body. With a cabin 0.9 high
        // they are 0.74 tall and end 0.71 above the belt. The rear doors share that lower edge.
        const float panelH = cabH - 0.16f, panelY = sh.beltHeight - 0.03f + panelH * 0.5f;
        part(s, root, "LoadSideL", MeshKind::Box, paint, {-pillarX, panelY, loadZ}, {0.06f, panelH, loadL});
        part(s, root, "LoadSideR", MeshKind::Box, paint, {pillarX, panelY, loadZ}, {0.06f, panelH, loadL});
        const float doorH = cabH * 0.55f;
        part(s, root, "RearDoors", MeshKind::Box, paint, {0, sh.beltHeight - 0.03f + doorH * 0.5f, cz - cl * 0.5f + 0.01f},
             {cabHalf * 1.96f, doorH, 0.06f});
        part(s, root, "DoorLine", MeshKind::Box, accent, {w * 0.5f - 0.02f, sh.beltHeight - 0.2f, -0.2f}, {0.02f, 0.1f, l * 0.5f});
        part(s, root, "DoorLineL", MeshKind::Box, accent, {-w * 0.5f + 0.02f, sh.beltHeight - 0.2f, -0.2f}, {0.02f, 0.1f, l * 0.5f});
        part(s, root, "RackL", MeshKind::Box, trim, {-cabHalf * 0.7f, sh.roofHeight + 0.04f, cz - 0.3f}, {0.05f, 0.05f, cl * 0.6f});
        part(s, root, "RackR", MeshKind::Box, trim, {cabHalf * 0.7f, sh.roofHeight + 0.04f, cz - 0.3f}, {0.05f, 0.05f, cl * 0.6f});
        break;
    }
    case BodyStyle::Sedan: // chrome belt line
        part(s, root, "BeltL", MeshKind::Box, accent, {-w * 0.5f + 0.03f, sh.beltHeight - 0.1f, 0}, {0.02f, 0.03f, l * 0.7f});
        part(s, root, "BeltR", MeshKind::Box, accent, {w * 0.5f + -0.03f, sh.beltHeight - 0.1f, 0}, {0.02f, 0.03f, l * 0.7f});
        break;
    case BodyStyle::Hatch: // a roof spoiler over the tailgate
        // Half the thickness is taken off the height, so the spoiler's top is level with the roof.
        // Its rear edge ends 0.02 ahead of the cabin's back.
        part(s, root, "Spoiler", MeshKind::Box, accent, {0, sh.roofHeight - 0.02f, cz - cl * 0.5f + 0.12f}, {cabHalf * 1.6f, 0.04f, 0.2f});
        break;
    }

    // Lamps that glow: headlights and a grille in front, tail lamps at the
    // back, with the brake lamps over them as their own objects so they
    // can be shown and hidden. The nose and tail are drawn in at the
    // corners, so the lamps sit a little inside the full length.
    const float lampY = sh.beltHeight - 0.17f;
    const float front = hl - 0.02f, back = -hl + 0.02f;
    part(s, root, "Grille", MeshKind::Box, trim, {0, lampY - 0.02f, front}, {w * 0.36f, 0.14f, 0.06f});
    part(s, root, "HeadlightL", MeshKind::Box, headlight, {-w * 0.33f, lampY, front}, {0.36f, 0.12f, 0.08f});
    part(s, root, "HeadlightR", MeshKind::Box, headlight, {w * 0.33f, lampY, front}, {0.36f, 0.12f, 0.08f});
    part(s, root, "TailLightL", MeshKind::Box, tail, {-w * 0.35f, lampY, back}, {0.34f, 0.13f, 0.08f});
    part(s, root, "TailLightR", MeshKind::Box, tail, {w * 0.35f, lampY, back}, {0.34f, 0.13f, 0.08f});
    // The brake lamps are larger than the tail lamps and 0.012 further back, so when shown they
    // cover them and no two faces lie in the same plane. They are not hidden here; that is up to
    // the caller, through these pointers.
    parts.brakeLampLeft = &part(s, root, "BrakeLampL", MeshKind::Box, brake, {-w * 0.35f, lampY, back - 0.012f}, {0.38f, 0.17f, 0.08f});
    parts.brakeLampRight = &part(s, root, "BrakeLampR", MeshKind::Box, brake, {w * 0.35f, lampY, back - 0.012f}, {0.38f, 0.17f, 0.08f});

    // Wheels in the arches; the drivable car makes its own.
    if (withWheels) {
        const float axle = sh.wheelBase * 0.5f;
        // Wheels are 0.26 wide, so an inset of 0.16 leaves the outer face 0.03 inside the body's
        // side. With a width of 1.8 the centre is at 0.74 and the face at 0.87.
        const float wx = w * 0.5f - 0.16f, r = sh.wheelRadius;
        // A centre height equal to the radius rests the tyre on the ground at Y 0. The order here
        // becomes the order of parts.wheels, so it must stay front left, front right, rear left,
        // rear right.
        const glm::vec3 at[4] = {{-wx, r, axle}, {wx, r, axle}, {-wx, r, -axle}, {wx, r, -axle}};
        const char* names[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
        for (int i = 0; i < 4; ++i)
            parts.wheels.push_back(&buildCarWheel(s, root, names[i], at[i], r, 0.26f, defaultRimStyle(car.style)));
    }
    return parts;
}

} // namespace content
