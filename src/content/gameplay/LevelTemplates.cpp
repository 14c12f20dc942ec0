#include "content/gameplay/LevelTemplates.h"

#include "content/levels/LevelLibrary.h"

#include "content/gameplay/FlightCamera.h"

#include "content/cars/CarCatalog.h"
#include "content/cars/CarColliders.h"
#include "content/gameplay/LevelMaterials.h"
#include "content/gameplay/PlaceLight.h"
#include "content/gameplay/SolidScenery.h"
#include "content/gameplay/TrafficVehicles.h"
#include "content/levels/LevelLibrary.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "content/gameplay/BayGlow.h"
#include "engine/assets/Material.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LampLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SceneLight.h"
#include "game/props/Complete.h"
#include "game/props/HurdleBlinker.h"
#include "game/props/activatorDeactivator.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>
#include <stdexcept>

namespace content {
namespace {

using engine::MeshKind;
using engine::SceneObject;

// Cones and barriers are loose; walls, kerbs, containers, lamps and gates stand fast.
constexpr float kConeMass = 3.0f;
constexpr float kConeCentre = 0.3f;    // of the height
constexpr float kConeBodyWidth = 0.8f; // of the drawn foot's, as drawn
constexpr float kConeGrip = 1.5f;      // a rubber foot on tarmac
constexpr float kBarrierMass = 25.0f;
constexpr float kBarrierCentre = 0.15f;

// Degrees about +Y: a yaw of 90 turns the local +Z axis onto the parent's +X.
glm::quat yawQuat(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }

// The pose is local to the parent, so a prop follows wherever the level's root is placed.
SceneObject& placed(engine::Scene& s, SceneObject& parent, const std::string& name, const PropData& p) {
    auto& o = s.create(name, &parent);
    o.transform().localPosition = p.position;
    o.transform().localRotation = yawQuat(p.yaw);
    return o;
}

// Size and offset go to the renderer and not to the transform's scale, so children hung on the
// same object keep their own dimensions.
engine::MeshRenderer& mesh(SceneObject& o, MeshKind kind, std::shared_ptr<engine::Material> m, glm::vec3 size,
                           glm::vec3 offset = glm::vec3(0)) {
    auto& r = o.add<engine::MeshRenderer>(kind, std::move(m));
    r.size = size;
    r.offset = offset;
    return r;
}

SceneObject& child(engine::Scene& s, SceneObject& parent, const std::string& name, glm::vec3 at) {
    auto& o = s.create(name, &parent);
    o.transform().localPosition = at;
    return o;
}

// The level file's material wins over the fallback. Both go through looks::prop, which throws for
// a name outside the palette, so a misspelt material stops the build.
std::shared_ptr<engine::Material> look(const PropData& p, const char* fallback) {
    return looks::prop(p.material.empty() ? fallback : p.material);
}

void solid(SceneObject& o, glm::vec3 size, const PropData& p, const char* defaultTag) {
    o.add<engine::BoxCollider>(size, glm::vec3(0, size.y * 0.5f, 0));
    o.setTag(p.tag.empty() ? defaultTag : p.tag);
}

// A prop the car knocks about: `mass` kilograms unless the file says,
// weighed at `centreHeight` above its foot (low, as a weighted foot holds
// it up; higher, and it topples sooner).
engine::Rigidbody& loose(SceneObject& o, const PropData& p, float mass, float centreHeight) {
    auto& body = o.add<engine::Rigidbody>(p.mass > 0 ? p.mass : mass);
    body.setDrag(0.4f);
    body.setAngularDrag(0.6f);
    body.setCentreOfMass({0, centreHeight, 0});
    return body;
}

void blinks(SceneObject& o, const PropData& p) {
    if (!p.blinker) return;
    auto& b = o.add<game::HurdleBlinker>();
    b._materials = looks::flash();
}

// The prop's one-shot move, as its animation.
void moves(SceneObject& o, const PropData& p) {
    // A prop without a move gets no Animation component at all.
    if (!p.move) return;
    engine::AnimationClip clip;
    clip.name = "move";
    clip.length = p.move->seconds;
    const glm::quat start = yawQuat(p.yaw);
    // Keys are whole poses in the parent's space, so they start from the prop's own position. The
    // shift is turned by the starting yaw, which makes it relative to the way the prop faces: with
    // yaw 90, a shift of {0, 0, 2} travels 2 along the parent's +X.
    clip.position = {{0, p.position}, {p.move->seconds, p.position + start * p.move->by}};
    clip.rotation = {{0, start}, {p.move->seconds, yawQuat(p.yaw + p.move->turn)}};
    o.add<engine::Animation>().clips.push_back(clip);
}

// The offset marks the middle of the zone's floor, as the box is raised by half its height. The
// zone moves with whatever parent it is given.
SceneObject& childTrigger(engine::Scene& s, SceneObject& parent, const ChildTrigger& t) {
    auto& z = child(s, parent, "Zone", t.offset);
    z.setTag(t.tag);
    z.add<engine::BoxCollider>(t.size, glm::vec3(0, t.size.y * 0.5f, 0), true);
    return z;
}

SceneObject& cone(engine::Scene& s, SceneObject& parent, const PropData& p) {
    const glm::vec3 size = p.size.value_or(glm::vec3(0.55f, 0.75f, 0.55f));
    auto& o = placed(s, parent, "Cone", p);
    // Solid where the cone's body is (its flat foot needs no collider), so
    // a bumper tips it over the edge of its body's foot.
    const glm::vec3 solidPart(size.x * kConeBodyWidth, size.y, size.z * kConeBodyWidth);
    solid(o, solidPart, p, "FailObject");
    loose(o, p, kConeMass, size.y * kConeCentre).setFriction(kConeGrip);
    // Every direct child has a renderer in the cone colour (a blink ends by
    // giving them all the first one's material); the stripe sits one level down.
    auto& body = child(s, o, "Body", {0, size.y * 0.5f + 0.03f, 0});
    mesh(body, MeshKind::Cone, look(p, "cone"), {size.x * 0.8f, size.y * 0.92f, size.z * 0.8f});
    auto& stripe = child(s, body, "Stripe", {0, size.y * 0.08f, 0});
    mesh(stripe, MeshKind::Cylinder, looks::prop("coneStripe"), {size.x * 0.52f, size.y * 0.14f, size.z * 0.52f});
    auto& base = child(s, o, "Base", {0, 0.03f, 0});
    mesh(base, MeshKind::Box, look(p, "cone"), {size.x * 1.1f, 0.06f, size.z * 1.1f});
    blinks(o, p);
    return o;
}

SceneObject& barrier(engine::Scene& s, SceneObject& parent, const PropData& p, bool loosely = true) {
    const glm::vec3 size = p.size.value_or(glm::vec3(3.0f, 1.0f, 0.35f));
    auto& o = placed(s, parent, "Barrier", p);
    solid(o, size, p, "FailObject");
    // Heavy, and weighted at the feet: a bump rocks it and slides it along.
    if (loosely) loose(o, p, kBarrierMass, size.y * kBarrierCentre);
    // One board (the part that flashes) carrying its stripes and legs.
    const bool alongX = size.x >= size.z;
    const float length = alongX ? size.x : size.z;
    const float boardH = size.y * 0.45f;
    auto& board = child(s, o, "Board", {0, size.y - boardH * 0.5f, 0});
    mesh(board, MeshKind::Box, look(p, "barrierRed"), {size.x, boardH, size.z});
    const int stripes = std::max(1, static_cast<int>(length / 0.8f) / 2);
    const float pitch = length / (stripes * 2.0f);
    for (int i = 0; i < stripes; ++i) {
        const float along = -length * 0.5f + pitch * (2 * i + 1.5f);
        auto& st = child(s, board, "Stripe", alongX ? glm::vec3(along, 0, 0) : glm::vec3(0, 0, along));
        mesh(st, MeshKind::Box, looks::prop("barrierWhite"),
             alongX ? glm::vec3(pitch * 0.9f, boardH * 1.02f, size.z * 1.04f) : glm::vec3(size.x * 1.04f, boardH * 1.02f, pitch * 0.9f));
    }
    const float legH = size.y - boardH;
    for (float side : {-0.4f, 0.4f}) {
        auto& leg = child(s, board, "Leg", alongX ? glm::vec3(side * length, -boardH * 0.5f - legH * 0.5f, 0)
                                                  : glm::vec3(0, -boardH * 0.5f - legH * 0.5f, side * length));
        mesh(leg, MeshKind::Box, looks::prop("steel"), {0.12f, legH, 0.12f});
        auto& foot = child(s, leg, "Foot", {0, -legH * 0.5f + 0.03f, 0});
        mesh(foot, MeshKind::Box, looks::prop("steel"), alongX ? glm::vec3(0.14f, 0.06f, std::max(0.6f, size.z * 2))
                                                                : glm::vec3(std::max(0.6f, size.x * 2), 0.06f, 0.14f));
    }
    blinks(o, p);
    return o;
}

SceneObject& block(engine::Scene& s, SceneObject& parent, const PropData& p) {
    const glm::vec3 size = p.size.value_or(glm::vec3(1.0f));
    auto& o = placed(s, parent, "Block", p);
    solid(o, size, p, "Untagged");
    if (p.dynamic) loose(o, p, 3.0f, 0.0f);
    mesh(o, MeshKind::Box, look(p, "concrete"), size, {0, size.y * 0.5f, 0});
    blinks(o, p);
    return o;
}

SceneObject& container(engine::Scene& s, SceneObject& parent, const PropData& p, int index) {
    static const char* colours[] = {"containerRed", "containerBlue", "containerGreen", "containerYellow"};
    const glm::vec3 size = p.size.value_or(glm::vec3(2.45f, 2.6f, 6.05f));
    auto& o = placed(s, parent, "Container", p);
    solid(o, size, p, "FailObject");
    // The shell is the part a "Container" zone makes see-through.
    auto& shell = child(s, o, "Shell", {0, size.y * 0.5f, 0});
    // Without a material of its own the container is coloured by its place in the level's list:
    // index 5 gives containerBlue. Inserting a prop earlier in the file shifts these colours. The
    // index must not be negative.
    mesh(shell, MeshKind::Box, look(p, colours[index % 4]), size);
    for (int i = 0; i < 7; ++i) {
        // Seven ribs spread evenly over the middle 90 percent of the length: on the default 6.05
        // they run from -2.72 to 2.72, about 0.91 apart.
        const float z = -size.z * 0.45f + size.z * 0.9f * i / 6.0f;
        auto& rib = child(s, shell, "Rib", {0, 0, z});
        mesh(rib, MeshKind::Box, looks::prop("steel"), {size.x * 1.03f, size.y * 0.96f, 0.08f});
    }
    auto& doors = child(s, shell, "Doors", {0, 0, -size.z * 0.5f - 0.01f});
    mesh(doors, MeshKind::Box, looks::prop("steel"), {size.x * 0.9f, size.y * 0.9f, 0.03f});
    if (p.seeThrough) {
        // The tag and zone go on the shell, so the container itself keeps its solid box and its
        // own tag. The zone reaches 1.5 past each side and end, and needs no lift because the
        // shell's origin is already at half height.
        shell.setTag("Container");
        shell.add<engine::BoxCollider>(size + glm::vec3(3.0f, 0.0f, 3.0f), glm::vec3(0), true);
    }
    // Hung on the container and not on the shell, so its offset counts from the ground and it
    // rides along with any move.
    if (p.trigger) childTrigger(s, o, *p.trigger);
    moves(o, p);
    blinks(o, p);
    return o;
}

SceneObject& gate(engine::Scene& s, SceneObject& parent, const PropData& p) {
    const glm::vec3 size = p.size.value_or(glm::vec3(5.0f, 1.1f, 0.3f)); // x: the opening
    auto& o = placed(s, parent, "Gate", p);
    // The gate's root has no collider. What can be hit are the posts and the arm, which carry
    // FailObject whatever tag the level gives the root.
    o.setTag(p.tag.empty() ? "Untagged" : p.tag);
    const float half = size.x * 0.5f;
    for (float side : {-1.0f, 1.0f}) {
        // The posts stand outside the opening: for a width of 5 their centres are at 2.75 and
        // their inner faces at 2.55, leaving the full 5 free.
        auto& post = child(s, o, "Post", {side * (half + 0.25f), 0, 0});
        post.setTag("FailObject");
        post.add<engine::BoxCollider>(glm::vec3(0.4f, 1.3f, 0.4f), glm::vec3(0, 0.65f, 0));
        mesh(post, MeshKind::Box, looks::prop(side < 0 ? "barrierRed" : "steel"), {0.4f, 1.3f, 0.4f}, {0, 0.65f, 0});
    }
    // The arm turns up about its hinge on the left post.
    auto& arm = child(s, o, "Arm", {-half, size.y, 0});
    arm.setTag("FailObject");
    // The arm's origin is its hinge, so collider and mesh are both pushed half a length along +X.
    // Centring them on the origin would make the arm spin about its middle.
    arm.add<engine::BoxCollider>(glm::vec3(size.x, 0.16f, size.z), glm::vec3(half, 0, 0));
    mesh(arm, MeshKind::Box, looks::prop("gateArm"), {size.x, 0.14f, 0.14f}, {half, 0, 0});
    for (int i = 0; i < 3; ++i) {
        // Bands at 20, 50 and 80 percent of the arm, counted from the hinge: 1, 2.5 and 4 on an
        // arm of 5.
        auto& band = child(s, arm, "Band", {size.x * (0.2f + 0.3f * i), 0, 0});
        mesh(band, MeshKind::Box, looks::prop("barrierRed"), {size.x * 0.12f, 0.15f, 0.15f});
    }
    engine::AnimationClip open;
    open.name = "open";
    open.length = 1.2f;
    // A positive turn about Z lifts the +X end. At 80 degrees the tip of a 5 long arm is about 4.9
    // above the hinge.
    open.rotation = {{0, glm::quat(1, 0, 0, 0)}, {1.2f, glm::angleAxis(glm::radians(80.0f), glm::vec3(0, 0, 1))}};
    arm.add<engine::Animation>().clips.push_back(open);
    // The opener zone on the approach side (-Z), as the arm's child so the
    // gate's animation is its parent's.
    ChildTrigger t = p.trigger.value_or(ChildTrigger{"gateopn", {0, 0, -4.0f}, {size.x, 2.0f, 2.5f}});
    auto& zone = childTrigger(s, arm, t);
    // Replaces the position set by childTrigger, which would count from the hinge. Adding the way
    // back from hinge to gate origin lets level files give the offset from the gate: the default
    // {0, 0, -4} becomes {2.5, -1.1, -4} under the arm.
    zone.transform().localPosition = t.offset + glm::vec3(half, -size.y, 0);
    return o;
}

SceneObject& coin(engine::Scene& s, SceneObject& parent, const PropData& p) {
    auto& o = placed(s, parent, "Coin", p);
    o.setTag(p.tag.empty() ? "Coin" : p.tag);
    // A zone and not a solid box, well wider than the 0.8 coin, so a car need not pass through its
    // exact middle.
    o.add<engine::BoxCollider>(glm::vec3(1.4f, 2.0f, 1.4f), glm::vec3(0, 1.0f, 0), true);
    auto gold = looks::get("coinGold", {1.0f, 0.80f, 0.15f, 1}, 0.9f);
    // Its own renderer: the glow on the ground.
    auto& glow = mesh(o, MeshKind::Cylinder, looks::get("coinGlow", {1.0f, 0.9f, 0.4f, 1}, 0.1f, true), {1.1f, 0.02f, 1.1f},
                      {0, 0.02f, 0});
    // The glow is a thin disc lying on the ground and would otherwise cast a shadow of its own.
    glow.castsShadow = false;
    // Child 0: the pick-up sparkle.
    auto& fx = child(s, o, "Sparkle", {0, 1.1f, 0});
    auto& burst = fx.add<engine::ParticleEffect>();
    burst.burst = 40;
    burst.duration = 0.2f;
    burst.lifetime = 0.8f;
    burst.speed = 4.0f;
    burst.spread = 0.9f;
    burst.gravity = -6.0f;
    burst.size = 0.12f;
    burst.colors = {{1.0f, 0.85f, 0.2f, 1}, {1.0f, 1.0f, 0.6f, 1}, {1.0f, 0.65f, 0.1f, 1}};
    // Child 1: the turning coin.
    auto& spin = child(s, o, "CoinMesh", {0, 1.1f, 0});
    mesh(spin, MeshKind::Cylinder, gold, {0.8f, 0.12f, 0.8f});
    auto& turn = spin.add<engine::Animator>();
    turn.clip.name = "spin";
    turn.clip.length = 2.0f;
    turn.clip.loop = true;
    // The cylinder's axis points up, so the coin would lie flat. This tips it on edge; as the
    // right-hand factor below it applies first, and the turn then goes about the vertical.
    const glm::quat upright = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
    // Five keys, a quarter turn every 0.5 s, from 0 to 360 degrees at 2.0 s. The last pose equals
    // the first, so the loop has no jump; those two keys alone would describe no turning, hence
    // the quarters between.
    for (int i = 0; i <= 4; ++i)
        turn.clip.rotation.push_back({0.5f * i, glm::angleAxis(glm::radians(90.0f * i), glm::vec3(0, 1, 0)) * upright});
    auto& sound = o.add<engine::AudioSource>();
    sound.clip = "coin";
    return o;
}

SceneObject& parkedCar(engine::Scene& s, SceneObject& parent, const PropData& p, int index) {
    const auto& catalog = CarCatalog::shipped();
    // A copy, so the new id and paint below do not reach the catalogue. Models repeat in catalogue
    // order along the prop index.
    CarInfo look = catalog.at(index % catalog.count());
    // Parked cars wear muted paints so the player's car stands out.
    static const engine::Color paints[] = {{0.55f, 0.57f, 0.60f, 1}, {0.30f, 0.32f, 0.36f, 1}, {0.62f, 0.20f, 0.18f, 1},
                                           {0.85f, 0.85f, 0.82f, 1}, {0.20f, 0.30f, 0.45f, 1}};
    // Id and paint use the same remainder, so one id goes with one paint: index 7 gives "parked2"
    // and the third paint. Keep the 5 equal to the number of paints.
    look.id = "parked" + std::to_string(index % 5);
    look.body = paints[index % 5];
    auto& o = placed(s, parent, "ParkedCar", p);
    const CarDimensions d = carDimensions(look);
    // A size in the level file replaces both fitted boxes with a single one.
    if (p.size) {
        solid(o, *p.size, p, "FailObject");
    } else {
        // The body to the bonnet line, and the narrower cabin on it.
        solid(o, glm::vec3(d.halfWidth * 2, d.belt, d.halfLength * 2), p, "FailObject");
        auto& cabin = child(s, o, "CabinBox", {0, d.belt, d.cabinOffset});
        // The cabin is an object of its own and takes the car's tag, so touching either box means
        // the same. This has to follow solid(), which sets that tag.
        cabin.setTag(o.tag());
        cabin.add<engine::BoxCollider>(glm::vec3(d.halfWidth * 1.72f, d.height - d.belt, d.cabinLength),
                                       glm::vec3(0, (d.height - d.belt) * 0.5f, 0));
    }
    buildCarBody(s, o, look);
    if (p.trigger) childTrigger(s, o, *p.trigger);
    moves(o, p);
    return o;
}

SceneObject& trigger(engine::Scene& s, SceneObject& parent, const PropData& p) {
    const glm::vec3 size = p.size.value_or(glm::vec3(4.0f, 2.0f, 2.0f));
    auto& o = placed(s, parent, "Zone:" + p.tag, p);
    o.setTag(p.tag);
    if (p.tag == "ContainerUp") {
        // The lift must not start under the car's nose alone: its zone is a
        // slim strip 0.9 m inside the plate's far end (+Z), as a bay's goal
        // is, so the car is on the plate when it fires.
        const float depth = std::min(0.4f, size.z);
        // The strip's centre, counted from the zone's middle: a zone 5 long puts it at 1.6. Zones
        // of 1.8 or shorter would give a negative value and use the middle instead.
        const float at = std::max(0.0f, size.z * 0.5f - 0.9f);
        o.add<engine::BoxCollider>(glm::vec3(size.x, size.y, depth), glm::vec3(0, size.y * 0.5f, at), true);
    } else {
        o.add<engine::BoxCollider>(size, glm::vec3(0, size.y * 0.5f, 0), true);
    }
    if (p.tag == "FirstParking") {
        // Child 0 shows once the car stopped there; child 1 marks the spot until then.
        auto& found = child(s, o, "Found", {0, 0.02f, 0});
        mesh(found, MeshKind::Plane, looks::parkingGreen(), {size.x, 0.01f, size.z}).castsShadow = false;
        found.setActive(false);
        auto& hint = child(s, o, "Hint", {0, 0.02f, 0});
        mesh(hint, MeshKind::Plane, looks::get("hintYellow", {1.0f, 0.8f, 0.1f, 1}, 0.1f, true), {size.x, 0.01f, size.z * 0.3f})
            .castsShadow = false;
    } else if (p.tag == "ContainerUp") {
        // Child 0: the lift plate that appears under the car; the zone's own
        // animation raises it.
        auto& plate = child(s, o, "Lift", {0, 0.1f, 0});
        // The plate fills the whole zone, not just the slim strip that fires it.
        plate.add<engine::BoxCollider>(glm::vec3(size.x, 0.2f, size.z));
        mesh(plate, MeshKind::Box, looks::prop("steel"), {size.x, 0.2f, size.z});
        plate.setActive(false);
        // Works on a copy, as the level data is constant and a lift without a move still needs
        // one: straight up by 1.2. The clip moves the zone, and the plate goes with it as its
        // child.
        PropData lift = p;
        if (!lift.move) lift.move = PropMove{{0, 1.2f, 0}, 0, 2.0f};
        moves(o, lift);
    } else if (p.tag == "BrakeDemo") {
        // The zone's switch shows a stop marking ahead of the car.
        auto& mark = child(s, o, "StopMark", {0, 0.02f, size.z});
        mesh(mark, MeshKind::Plane, looks::get("stopMark", {0.95f, 0.15f, 0.12f, 1}, 0.1f, true), {size.x, 0.01f, 0.5f})
            .castsShadow = false;
        mark.setActive(false);
        auto& sw = o.add<game::activatorDeactivator>();
        sw.toActive = mark;
        sw.toDeactive = mark;
        sw.isActive = true;
    } else {
        // Zones tagged FirstParking or BrakeDemo do not come here, so a move given to them has no
        // effect.
        moves(o, p);
    }
    return o;
}

SceneObject& lamp(engine::Scene& s, SceneObject& parent, const PropData& p) {
    const glm::vec3 size = p.size.value_or(glm::vec3(0.3f, 4.5f, 0.3f));
    auto& o = placed(s, parent, "Lamp", p);
    // A round post on a square concrete foot, solid as drawn.
    o.setTag(p.tag.empty() ? "FailObject" : p.tag);
    o.add<engine::CylinderCollider>(size.x * 0.6f, size.y, glm::vec3(0, size.y * 0.5f, 0));
    mesh(o, MeshKind::Cylinder, look(p, "lamp"), {size.x * 0.6f, size.y, size.z * 0.6f}, {0, size.y * 0.5f, 0});
    auto& arm = child(s, o, "Arm", {0, size.y - 0.1f, 0.5f});
    mesh(arm, MeshKind::Box, look(p, "lamp"), {0.12f, 0.12f, 1.1f});
    auto& head = child(s, arm, "Head", {0, -0.12f, 0.5f});
    mesh(head, MeshKind::Box, looks::get("lampLight", {1.0f, 0.95f, 0.75f, 1}, 0.1f, true), {0.35f, 0.1f, 0.5f});
    auto& light = head.add<engine::LampLight>();
    light.color = {gameplay::kSodium[0], gameplay::kSodium[1], gameplay::kSodium[2], 1};
    light.range = std::max(size.y * 3.0f, 6.0f);
    light.offset = {0, -0.1f, 0};
    auto& base = child(s, o, "Base", {0, 0.15f, 0});
    mesh(base, MeshKind::Box, looks::prop("concrete"), {0.6f, 0.3f, 0.6f});
    base.add<engine::BoxCollider>(glm::vec3(0.6f, 0.3f, 0.6f));
    base.setTag(o.tag());
    return o;
}

} // namespace

// The index is the prop's place in the level's list. Containers and parked cars use it to vary
// their looks; the other kinds ignore it.
SceneObject& buildProp(engine::Scene& s, SceneObject& parent, const PropData& p, int index) {
    switch (p.kind) {
    case PropKind::Cone: return cone(s, parent, p);
    case PropKind::Barrier: return barrier(s, parent, p);
    case PropKind::Block: return block(s, parent, p);
    case PropKind::Container: return container(s, parent, p, index);
    case PropKind::Gate: return gate(s, parent, p);
    case PropKind::Coin: return coin(s, parent, p);
    case PropKind::ParkedCar: return parkedCar(s, parent, p, index);
    case PropKind::Trigger: return trigger(s, parent, p);
    case PropKind::Lamp: return lamp(s, parent, p);
    }
    // Reached when the kind holds a value outside the enum's cases. With no default label,
    // compilers can warn when a new kind is not handled above.
    throw std::logic_error("unknown prop kind");
}

SceneObject& buildBay(engine::Scene& s, SceneObject& parent, const BayData& bay, double par) {
    auto& o = s.create("Bay", &parent);
    o.transform().localPosition = bay.position;
    o.transform().localRotation = yawQuat(bay.yaw);
    const float w = bay.size.x, l = bay.size.y, line = 0.16f;
    auto marking = looks::parking();
    auto strip = [&](const char* name, glm::vec3 at, glm::vec3 size) {
        auto& m = child(s, o, name, at);
        mesh(m, MeshKind::Box, marking, size).castsShadow = false;
    };
    strip("LineLeft", {-w * 0.5f, 0.012f, 0}, {line, 0.02f, l});
    strip("LineRight", {w * 0.5f, 0.012f, 0}, {line, 0.02f, l});
    strip("LineEnd", {0, 0.012f, l * 0.5f}, {w + line, 0.02f, line});
    // A "P" painted in the middle of the bay, in the same shared marking.
    strip("P-stem", {0.25f, 0.012f, 0}, {0.14f, 0.02f, 1.4f});
    strip("P-top", {0.0f, 0.012f, 0.63f}, {0.5f, 0.02f, 0.14f});
    strip("P-mid", {0.0f, 0.012f, 0.07f}, {0.5f, 0.02f, 0.14f});
    strip("P-bowl", {-0.25f, 0.012f, 0.35f}, {0.14f, 0.02f, 0.7f});
    // The goal: the bay less the cars' parking reach, which the car's
    // parking core meets only once the whole car stands within the lines
    // (content/cars/CarColliders.h).
    auto& goal = child(s, o, "Goal", {0, 0, 0});
    const glm::vec2 g = bayGoalSize(bay.size);
    goal.add<engine::BoxCollider>(glm::vec3(g.x, 1.6f, g.y), glm::vec3(0, 0.8f, 0), true);
    goal.add<game::Complete>().par = par;
    // The glow once parked: a light on the floor and low walls on the lines.
    auto light = std::make_shared<engine::Material>();
    light->name = "bayGlow";
    light->color = {0.30f, 1.0f, 0.45f, 0.0f};
    light->unlit = true;
    auto& glow = child(s, o, "Glow", {0, 0, 0});
    auto wall = [&](const char* name, glm::vec3 at, glm::vec3 size) {
        auto& m = child(s, glow, name, at);
        mesh(m, MeshKind::Box, light, size).castsShadow = false;
    };
    wall("Floor", {0, 0.03f, 0}, {w, 0.01f, l});
    wall("WallLeft", {-w * 0.5f, 0.25f, 0}, {0.04f, 0.5f, l});
    wall("WallRight", {w * 0.5f, 0.25f, 0}, {0.04f, 0.5f, l});
    wall("WallEnd", {0, 0.25f, l * 0.5f}, {w, 0.5f, 0.04f});
    glow.setActive(false);
    auto& breathing = o.add<gameplay::BayGlow>();
    breathing.glow = glow;
    breathing.light = light;
    return o;
}

namespace {

// A barrier across either end of the bay is its end stop: it stands fast,
// so a car resting against it stays within the lines.
bool closesBay(const PropData& p, const BayData& bay) {
    if (p.kind != PropKind::Barrier) return false;
    const glm::quat toBay = glm::inverse(yawQuat(bay.yaw));
    const glm::vec3 local = toBay * (p.position - bay.position);
    const float end = bay.size.y * 0.5f;
    return std::abs(local.x) < bay.size.x * 0.5f + 0.5f && std::abs(std::abs(local.z) - end) < 0.8f;
}

// A collider's box in the world: centre, half extents, and its yaw axes on
// the ground.
struct Footprint {
    glm::vec3 centre;
    glm::vec3 half;
    glm::vec2 axisX, axisZ;
};

Footprint footprintOf(const engine::Collider& c) {
    const glm::mat4 m = c.object().transform().worldMatrix();
    const glm::vec3 sx(m[0]), sy(m[1]), sz(m[2]);
    const glm::vec3 scale(glm::length(sx), glm::length(sy), glm::length(sz));
    Footprint f;
    f.centre = glm::vec3(m * glm::vec4(c.centre(), 1.0f));
    f.half = glm::abs(c.shapeSize() * scale) * 0.5f;
    f.axisX = glm::normalize(glm::vec2(sx.x, sx.z));
    f.axisZ = glm::normalize(glm::vec2(sz.x, sz.z));
    return f;
}

// Two upright boxes overlap by more than a hair (separating axes on the ground).
bool overlap(const Footprint& a, const Footprint& b) {
    constexpr float hair = 0.02f;
    if (std::abs(a.centre.y - b.centre.y) >= a.half.y + b.half.y - hair) return false;
    const glm::vec2 d(b.centre.x - a.centre.x, b.centre.z - a.centre.z);
    for (const glm::vec2& axis : {a.axisX, a.axisZ, b.axisX, b.axisZ}) {
        const float ra = a.half.x * std::abs(glm::dot(a.axisX, axis)) + a.half.z * std::abs(glm::dot(a.axisZ, axis));
        const float rb = b.half.x * std::abs(glm::dot(b.axisX, axis)) + b.half.z * std::abs(glm::dot(b.axisZ, axis));
        if (std::abs(glm::dot(d, axis)) >= ra + rb - hair) return false;
    }
    return true;
}

void solidColliders(SceneObject& o, std::vector<const engine::Collider*>& out) {
    for (const engine::Collider* c : o.getAll<engine::Collider>())
        if (!c->isTrigger()) out.push_back(c);
    for (SceneObject* child : o.children()) solidColliders(*child, out);
}

// A loose prop laid into another (cones packed into a wall, barriers
// chained round a bend, one leaning on a kerb) would burst apart at the
// start: it stands fast instead, as a fixed piece.
void standFastWhereCrowded(SceneObject& props) {
    std::vector<std::vector<const engine::Collider*>> solids;
    for (SceneObject* p : props.children()) {
        solids.emplace_back();
        solidColliders(*p, solids.back());
    }
    const auto& all = props.children();
    std::vector<bool> crowded(all.size(), false);
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (!all[i]->get<engine::Rigidbody>()) continue;
        for (std::size_t j = 0; j < all.size() && !crowded[i]; ++j) {
            if (i == j) continue;
            for (const engine::Collider* a : solids[i])
                for (const engine::Collider* b : solids[j])
                    if (!crowded[i] && overlap(footprintOf(*a), footprintOf(*b))) crowded[i] = true;
        }
    }
    for (std::size_t i = 0; i < all.size(); ++i)
        if (crowded[i]) all[i]->get<engine::Rigidbody>()->setKinematic(true);
}

void buildLevel(SceneObject& root, const LevelData& level) {
    engine::Scene& s = root.scene();
    root.setName("Level" + std::to_string(level.number));
    auto& props = s.create("Props", &root);
    for (std::size_t i = 0; i < level.props.size(); ++i) {
        const PropData& p = level.props[i];
        SceneObject& prop = closesBay(p, level.bay) ? barrier(s, props, p, false) : buildProp(s, props, p, static_cast<int>(i));
        // A prop the car would drive through is a broken level: it does not start.
        if (const auto loose = collisionlessScenery(prop); !loose.empty()) {
            engine::destroy(props);
            throw std::runtime_error("level " + std::to_string(level.number) + ": /props/" + std::to_string(i) + ": " +
                                     loose.front() + " has no collider");
        }
    }
    standFastWhereCrowded(props);
    if (!level.traffic.empty()) {
        auto& traffic = s.create("Traffic", &root);
        for (std::size_t i = 0; i < level.traffic.size(); ++i) buildTraffic(s, traffic, level.traffic[i], static_cast<int>(i));
    }
    buildBay(s, root, level.bay, level.par);
    // At night the level's light outranks its mode's.
    if (level.night) root.add<engine::SceneLight>(gameplay::nightLight(), 1);
    if (levelHasFlight(level.number)) addFlightCamera(root, level);
}

} // namespace

engine::Prefab levelPrefab(const LevelData& level) {
    // The level is captured by value, so the prefab can outlive the caller's data and be built
    // more than once.
    return [level](SceneObject& root) { buildLevel(root, level); };
}

engine::Prefab shippedLevelPrefab(int number) {
    return [number](SceneObject& root) {
        std::string why;
        const auto level = LevelLibrary::shipped().find(number, &why);
        // The reason comes from find(), which gets the address of the string to fill.
        if (!level) throw std::runtime_error("level " + std::to_string(number) + " is not available: " + why);
        buildLevel(root, *level);
    };
}

engine::Prefab unavailableLevelPrefab(int number, std::string why) {
    return [number, why](SceneObject&) {
        throw std::runtime_error("level " + std::to_string(number) + " is not available: " + why);
    };
}

} // namespace content
