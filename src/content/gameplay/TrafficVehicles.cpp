/*
 * Builds the moving vehicles of a level from their TrafficData. buildTraffic makes an outer object
 * with the TrafficCar driver and, under it, the kinematic vehicle that the driver moves; then one
 * builder per kind adds the colliders and drawn parts. The builder also hands the driver its brake
 * lamps, indicators and half sizes. Drawn parts and solid boxes are separate: part only draws and
 * solidBox only collides, so a change of shape usually needs both changed.
 */
#include "content/gameplay/TrafficVehicles.h"

#include "content/cars/CarBody.h"
#include "content/cars/CarCatalog.h"
#include "content/gameplay/LevelMaterials.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/props/TrafficCar.h"

#include <glm/gtc/quaternion.hpp>

namespace content {
namespace {

using engine::MeshKind;
using engine::SceneObject;

// `at` is the part's centre in the parent's space and `size` its full extent. The part gets no
// collider.
SceneObject& part(engine::Scene& s, SceneObject& parent, const char* name, MeshKind kind,
                  std::shared_ptr<engine::Material> m, glm::vec3 at, glm::vec3 size) {
    auto& o = s.create(name, &parent);
    o.transform().localPosition = at;
    auto& r = o.add<engine::MeshRenderer>(kind, std::move(m));
    r.size = size;
    return o;
}

// A solid box of the vehicle, tagged as every hazard.
void solidBox(SceneObject& o, glm::vec3 size, glm::vec3 centre) {
    // Only the collider is added here; the "FailObject" tag is set on the object by whoever
    // created it, so a new object with a box needs its own setTag.
    o.add<engine::BoxCollider>(size, centre);
}

std::shared_ptr<engine::Material> amber() { return looks::get("traffic.indicator", {1.0f, 0.62f, 0.08f, 1}, 0.9f, true); }
std::shared_ptr<engine::Material> brakeRed() { return looks::get("traffic.brake", {1.0f, 0.12f, 0.10f, 1}, 0.9f, true); }

// Amber lamps at the four corners, a pair to a side, blinking together.
void indicators(engine::Scene& s, SceneObject& vehicle, game::TrafficCar& driver, float halfWidth, float halfLength,
                float y) {
    // Side -1 is the left, at negative x. A lamp is 0.16 wide and set in by 0.08, so its outer
    // edge is flush with the vehicle's side; 0.02 out from the end, its 0.04 of depth rests on the
    // end face.
    for (int side : {-1, 1}) {
        auto& pair = s.create(side < 0 ? "IndicatorL" : "IndicatorR", &vehicle);
        for (int end : {-1, 1})
            part(s, pair, "Lamp", MeshKind::Box, amber(), {side * (halfWidth - 0.08f), y, end * (halfLength + 0.02f)},
                 {0.16f, 0.1f, 0.04f});
        // The pair starts dark. The driver holds the parent object, so one switch turns both
        // lamps.
        pair.setActive(false);
        (side < 0 ? driver.indicatorLeft : driver.indicatorRight) = pair;
    }
}

// A car of the lot: the catalog's body in a paint of its own, solid as a
// parked car is (the body to the bonnet line and the cabin on it).
void car(engine::Scene& s, SceneObject& vehicle, game::TrafficCar& driver, int index) {
    // `index` may not be negative, as it picks from both the catalog and the paints. The body is
    // the entry after it, wrapping at the end: in a catalog of five, index 4 takes entry 0. `look`
    // is a copy, so the catalog keeps its own id and paint.
    const auto& catalog = CarCatalog::shipped();
    CarInfo look = catalog.at((index + 1) % catalog.count());
    static const engine::Color paints[] = {{0.80f, 0.76f, 0.20f, 1}, {0.16f, 0.44f, 0.62f, 1}, {0.58f, 0.60f, 0.63f, 1},
                                           {0.52f, 0.16f, 0.20f, 1}};
    // Id and paint both follow index % 4, so an id always goes with the same paint: index 5 gives
    // "traffic1" and paints[1].
    look.id = "traffic" + std::to_string(index % 4);
    look.body = paints[index % 4];
    const CarDimensions d = carDimensions(look);
    // The box is centred at half its height, so it reaches from the ground to the belt line.
    solidBox(vehicle, glm::vec3(d.halfWidth * 2, d.belt, d.halfLength * 2), glm::vec3(0, d.belt * 0.5f, 0));
    // The cabin box is an object of its own, raised to the belt, so its collider starts where the
    // lower box ends. Its width of 1.72 half widths is 86 percent of the body's.
    auto& cabin = s.create("CabinBox", &vehicle);
    cabin.setTag("FailObject");
    cabin.transform().localPosition = {0, d.belt, d.cabinOffset};
    solidBox(cabin, glm::vec3(d.halfWidth * 1.72f, d.height - d.belt, d.cabinLength), glm::vec3(0, (d.height - d.belt) * 0.5f, 0));
    const CarBodyParts body = buildCarBody(s, vehicle, look);
    body.brakeLampLeft->setActive(false);
    body.brakeLampRight->setActive(false);
    driver.brakeLamps = {*body.brakeLampLeft, *body.brakeLampRight};
    driver.halfWidth = d.halfWidth;
    driver.halfLength = d.halfLength;
    indicators(s, vehicle, driver, d.halfWidth, d.halfLength, d.belt - 0.16f);
}

// A yard forklift: body and counterweight, the driver's guard, the mast at
// the front with its forks out ahead.
void forklift(engine::Scene& s, SceneObject& vehicle, game::TrafficCar& driver) {
    auto yellow = looks::get("traffic.forklift", {0.95f, 0.70f, 0.10f, 1}, 0.5f);
    auto dark = looks::prop("lamp");
    auto steel = looks::prop("steel");
    const float w = 1.2f, l = 2.3f; // body; the forks reach 1.1 m further
    // The box spans 0.2 to 1.3 m in height: 1.1 tall about a centre at 0.75.
    solidBox(vehicle, {w, 1.1f, l}, {0, 0.75f, 0});
    auto& body = s.create("Body", &vehicle);
    part(s, body, "Chassis", MeshKind::Box, yellow, {0, 0.7f, 0}, {w, 0.9f, l});
    part(s, body, "Counterweight", MeshKind::Box, dark, {0, 0.75f, -l * 0.5f + 0.2f}, {w * 1.02f, 0.8f, 0.4f});
    for (float x : {-0.5f, 0.5f})
        for (float z : {-0.55f, 0.45f}) part(s, body, "GuardPost", MeshKind::Box, dark, {x, 1.65f, z}, {0.07f, 1.0f, 0.07f});
    part(s, body, "GuardRoof", MeshKind::Box, dark, {0, 2.17f, -0.05f}, {w, 0.06f, 1.15f});
    part(s, body, "Seat", MeshKind::Box, dark, {0, 1.3f, -0.3f}, {0.5f, 0.2f, 0.5f});
    auto& mast = s.create("Mast", &vehicle);
    mast.setTag("FailObject");
    // The body's front is at 1.15, so the mast's centre is at 1.25 and its box, 0.2 deep, runs
    // from 1.15 to 1.35 with no gap behind it.
    mast.transform().localPosition = {0, 0, l * 0.5f + 0.1f};
    solidBox(mast, {w * 0.9f, 2.3f, 0.2f}, {0, 1.35f, 0});
    for (float x : {-0.4f, 0.4f}) part(s, mast, "Upright", MeshKind::Box, steel, {x, 1.35f, 0}, {0.1f, 2.3f, 0.12f});
    part(s, mast, "Carriage", MeshKind::Box, steel, {0, 0.5f, 0.1f}, {w * 0.85f, 0.5f, 0.06f});
    auto& forks = s.create("Forks", &vehicle);
    forks.setTag("FailObject");
    // Centred at 1.85 and 1.1 long, the forks run from 1.3 to 2.4, starting just inside the mast's
    // box.
    forks.transform().localPosition = {0, 0, l * 0.5f + 0.7f};
    solidBox(forks, {0.9f, 0.3f, 1.1f}, {0, 0.3f, 0});
    for (float x : {-0.3f, 0.3f}) part(s, forks, "Fork", MeshKind::Box, steel, {x, 0.25f, 0}, {0.12f, 0.06f, 1.1f});
    auto tyre = looks::get("car.tyre", {0.08f, 0.08f, 0.09f, 1}, 0.05f);
    for (float x : {-0.62f, 0.62f})
        for (float z : {-0.7f, 0.7f}) {
            auto& wheel = part(s, body, "Wheel", MeshKind::Cylinder, tyre, {x, 0.3f, z}, {0.6f, 0.25f, 0.6f});
            // Laid on its side, the cylinder has its 0.25 height as the tyre's width. With its
            // centre at 0.3 and a diameter of 0.6 it touches the ground.
            wheel.transform().localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
        }
    auto& lampL = part(s, body, "BrakeLampL", MeshKind::Box, brakeRed(), {-0.45f, 0.95f, -l * 0.5f - 0.02f}, {0.2f, 0.12f, 0.03f});
    auto& lampR = part(s, body, "BrakeLampR", MeshKind::Box, brakeRed(), {0.45f, 0.95f, -l * 0.5f - 0.02f}, {0.2f, 0.12f, 0.03f});
    lampL.setActive(false);
    lampR.setActive(false);
    driver.brakeLamps = {lampL, lampR};
    driver.halfWidth = w * 0.5f;
    // 1.15 + 1.25 = 2.4, where the fork boxes end; change it together with the forks' place or
    // length.
    driver.halfLength = l * 0.5f + 1.25f; // to the fork tips
    // The lamps use the body's half length instead, or the front pair would hang in the air at the
    // fork tips.
    indicators(s, vehicle, driver, w * 0.5f, l * 0.5f, 1.2f);
}

// A straddle carrier: four tall legs on wheels joined by beams high above,
// the cab up on one side; a car passes under it only between its legs.
void straddleCarrier(engine::Scene& s, SceneObject& vehicle, game::TrafficCar& driver) {
    auto red = looks::get("traffic.straddle", {0.80f, 0.22f, 0.14f, 1}, 0.4f);
    auto dark = looks::prop("lamp");
    auto glass = looks::prop("glassBlue");
    const float halfW = 2.2f, halfL = 3.6f, h = 8.5f;
    auto& body = s.create("Body", &vehicle);
    for (float x : {-halfW, halfW}) {
        auto& side = s.create("Side", &vehicle);
        side.setTag("FailObject");
        side.transform().localPosition = {x, 0, 0};
        for (float z : {-halfL, halfL}) {
            auto& leg = s.create("Leg", &side);
            leg.setTag("FailObject");
            leg.transform().localPosition = {0, 0, z};
            // The legs are the only colliders of this vehicle. Across, they leave 3.9 m between
            // them (4.4 less a leg's 0.5); lengthwise 6.5 m (7.2 less 0.7).
            solidBox(leg, {0.5f, h, 0.7f}, {0, h * 0.5f, 0});
            part(s, leg, "Post", MeshKind::Box, red, {0, h * 0.5f, 0}, {0.5f, h, 0.7f});
            auto& wheel = part(s, leg, "Wheel", MeshKind::Cylinder, dark, {0, 0.55f, 0}, {1.1f, 0.5f, 1.1f});
            wheel.transform().localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
        }
        part(s, side, "Beam", MeshKind::Box, red, {0, h - 0.4f, 0}, {0.6f, 0.8f, halfL * 2 + 0.7f});
        // Drawn only. Its centre is at 3.825 m, so its underside hangs about 3.7 m above the
        // ground.
        part(s, side, "Spreader", MeshKind::Box, dark, {0, h * 0.45f, 0}, {0.3f, 0.3f, halfL * 2 - 0.6f});
    }
    for (float z : {-halfL, halfL}) part(s, body, "Cross", MeshKind::Box, red, {0, h - 0.2f, z}, {halfW * 2 + 0.5f, 0.5f, 0.6f});
    part(s, body, "Cab", MeshKind::Box, glass, {halfW - 0.3f, h + 0.7f, halfL - 0.6f}, {1.4f, 1.4f, 1.6f});
    std::vector<engine::Ref<engine::SceneObject>> lamps;
    for (float x : {-halfW, halfW}) {
        // The rear face of the legs is at -3.95, and the lamp, 0.04 deep about -3.97, sits right
        // on it.
        auto& lamp = part(s, body, "BrakeLamp", MeshKind::Box, brakeRed(), {x, 1.6f, -halfL - 0.37f}, {0.35f, 0.2f, 0.04f});
        lamp.setActive(false);
        lamps.emplace_back(lamp);
    }
    driver.brakeLamps = lamps;
    // Half a leg's width and depth are added, so the half sizes, 2.45 and 3.95, reach the legs'
    // outer faces.
    driver.halfWidth = halfW + 0.25f;
    driver.halfLength = halfL + 0.35f;
    indicators(s, vehicle, driver, halfW + 0.25f, halfL + 0.35f, 2.2f);
}

} // namespace

// `t.path` needs at least one point, since front() of an empty vector is undefined.
SceneObject& buildTraffic(engine::Scene& s, SceneObject& parent, const TrafficData& t, int index) {
    auto& driverObject = s.create(std::string("Traffic:") + trafficKindName(t.kind), &parent);
    // Path points are flat: their y is the scene's z, and the height is 0.
    driverObject.transform().localPosition = {t.path.front().x, 0, t.path.front().y};
    auto& driver = driverObject.add<game::TrafficCar>();
    driver.path = t.path;
    driver.speed = t.speed;
    driver.delay = t.delay;
    driver.loop = t.loop;
    driver.every = t.every;
    auto& vehicle = s.create("Vehicle", &driverObject);
    vehicle.setTag("FailObject");
    // Moved along its path by the driver; it pushes what it meets and is
    // pushed by nothing.
    vehicle.add<engine::Rigidbody>(1500.0f).setKinematic(true);
    driver.vehicle = vehicle;
    // A new kind needs a case here and a builder that fills in the driver's brakeLamps,
    // indicators, halfWidth and halfLength, as they are set nowhere else in this function.
    switch (t.kind) {
    case TrafficKind::Car: car(s, vehicle, driver, index); break;
    case TrafficKind::Forklift: forklift(s, vehicle, driver); break;
    case TrafficKind::StraddleCarrier: straddleCarrier(s, vehicle, driver); break;
    }
    return driverObject;
}

} // namespace content
