// One drivable car per catalog entry, held hidden until the level start
// shows the chosen one.

#include "content/cars/CarBody.h"
#include "content/cars/CarCatalog.h"
#include "content/cars/CarColliders.h"
#include "content/cars/CarShapes.h"
#include "content/gameplay/CarEffects.h"
#include "content/gameplay/CarSound.h"
#include "content/gameplay/GameplayParts.h"
#include "content/gameplay/LevelMaterials.h"
#include "content/gameplay/ParkingSensors.h"
#include "content/gameplay/StoredCarLook.h"
#include "drive/Car.h"
#include "drive/CarViewPoints.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/MeshRenderer.h"
#include "engine/core/Scene.h"
#include "engine/render/ContactBlob.h"
#include "engine/render/LampLight.h"
#include "game/gameplay/GameManager.h"
#include "game/props/Complete.h"
#include "game/props/Crash.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace content::gameplay {
namespace {

// Where the cameras look from on this body: the roof, and the driver's eyes
// just ahead of the windscreen, high enough over the bonnet that it shows
// along the bottom of the screen, tilted so its front edge sits a little
// below the middle whatever the car.
void viewPoints(drive::CarViewPoints& v, const CarInfo& info, float rideHeight) {
    const CarDimensions d = carDimensions(info);
    // The start-up view (2.8 m up, 4.5 m back, 36 degrees down, 60 degrees
    // high) ends 0.4 m behind the bumper: a kerb behind the car is a line at
    // the bottom of the screen, not a wall, and a short car is seen more
    // from above, its bonnet over the cabin.
    const float bottomEdge = glm::radians(36.0f + 30.0f);
    const float cameraHeight = (4.5f - d.halfLength - 0.4f) * std::tan(bottomEdge);
    v.pivotHeight = std::max(d.belt, cameraHeight - 2.8f) - rideHeight;
    v.length = d.halfLength * 2;
    const float eyeZ = d.cabinOffset + d.cabinLength * 0.5f + 0.08f;
    const float eyeY = d.belt + std::min(0.4f, 0.7f * (d.height - d.belt));
    v.driverEye = {0.0f, eyeY - rideHeight, eyeZ};
    const float bonnetEdge = std::atan2(eyeY - d.belt, std::max(0.2f, d.halfLength - eyeZ));
    const float belowMiddle = std::atan(0.45f * std::tan(glm::radians(30.0f)));
    v.driverPitch = std::clamp(glm::degrees(bonnetEdge - belowMiddle), 0.0f, 20.0f);
}

// The car's voices, on the car itself, so a car put away is silent. Before
// its Crash, which plays the controller's hit sound that the car's sound
// sets the loudness of.
void addCarSound(Obj& car, game::GameManager& gm) {
    auto voice = [&car](const char* clip, bool loop) -> engine::AudioSource& {
        auto& a = car.add<engine::AudioSource>();
        a.clip = clip;
        a.loop = loop;
        return a;
    };
    auto& sound = car.add<CarSound>();
    sound.engineLoop = voice("engine", true);
    sound.tyreLoop = voice("tyre", true);
    sound.beeperLoop = voice("beeper", true);
    sound.shiftTick = voice("shift", false);
    sound.knock = voice("hit", false);
    sound.gearSlider = gm.gearSlider;
    sound.hitSound = gm.hitSound;
    sound.levelOver = [] { return game::Crash::FAIL || game::Complete::COMPLETE; };
}

// The parking sensors and their two voices: a short beep and the steady tone.
void addParkingSensors(Obj& car, game::GameManager& gm) {
    auto& sensors = car.add<ParkingSensors>();
    auto& beep = car.add<engine::AudioSource>();
    beep.clip = "sensor";
    auto& tone = car.add<engine::AudioSource>();
    tone.clip = "sensortone";
    tone.loop = true;
    sensors.beep = beep;
    sensors.tone = tone;
    sensors.gearSlider = gm.gearSlider;
    sensors.levelOver = [] { return game::Crash::FAIL || game::Complete::COMPLETE; };
}

// The soft patch of shade under the car, and two headlight beams that
// light the road ahead when the scene's light has lamps on.
void addCarLight(engine::Scene& s, Obj& car, const CarInfo& info, float rideHeight) {
    const CarDimensions d = carDimensions(info);
    auto& blob = car.add<engine::ContactBlob>();
    blob.halfSize = {d.halfWidth * 1.05f, d.halfLength};
    for (float side : {-1.0f, 1.0f}) {
        auto& beam = s.create(side < 0 ? "HeadBeamL" : "HeadBeamR", &car);
        beam.transform().localPosition = {side * d.halfWidth * 0.7f, d.belt - 0.16f - rideHeight, d.halfLength};
        beam.transform().localRotation = glm::angleAxis(glm::radians(6.0f), glm::vec3(1, 0, 0)); // a little down
        auto& light = beam.add<engine::LampLight>();
        light.color = {1.6f, 1.55f, 1.4f, 1};
        light.range = 24.0f;
        light.coneDegrees = 30.0f;
    }
}

// Skid marks, tyre smoke and hit dust (CarEffects): the marks' ring lies
// in the world, each quad with its own see-through look for its fade.
void addCarEffects(engine::Scene& s, Obj& car, const drive::CarTuning& tuning) {
    auto& fx = car.add<CarEffects>();
    auto& ring = s.create(car.name() + "-SkidMarks");
    for (int i = 0; i < CarEffects::kMarks; ++i) {
        auto look = std::make_shared<engine::Material>();
        look->name = "skidmark";
        look->color = {0.04f, 0.04f, 0.045f, 0.0f};
        look->shininess = 0.0f;
        auto& quad = s.create("Skid", &ring);
        auto& r = quad.add<engine::MeshRenderer>(engine::MeshKind::Box, look);
        r.size = {1.0f, 0.004f, 1.0f};
        r.castsShadow = false;
        quad.setActive(false);
        fx.marks.push_back(quad);
        fx.markLooks.push_back(std::move(look));
    }
    auto& smoke = s.create("TyreSmoke", &car);
    // Low behind the rear wheels, where the follow camera sees it beside the car, not over it.
    smoke.transform().localPosition = {0, 0.1f - tuning.rideHeight(), -tuning.chassisSize.z * 0.5f - 0.2f};
    auto& puff = smoke.add<engine::ParticleEffect>();
    puff.burst = 12;
    puff.duration = 0.1f;
    puff.lifetime = 1.0f;
    puff.speed = 1.6f;
    puff.spread = 1.0f;
    puff.gravity = -1.0f; // spreads along the ground
    puff.size = 0.35f;
    puff.colors = {{0.86f, 0.86f, 0.88f, 0.45f}, {0.75f, 0.76f, 0.78f, 0.4f}, {0.93f, 0.93f, 0.94f, 0.35f}};
    fx.smoke = puff;
    auto& dust = s.create("HitDust", &car);
    auto& cloud = dust.add<engine::ParticleEffect>();
    cloud.burst = 20;
    cloud.duration = 0.1f;
    cloud.lifetime = 0.9f;
    cloud.speed = 2.6f;
    cloud.spread = 1.0f;
    cloud.gravity = -2.5f;
    cloud.size = 0.22f;
    cloud.colors = {{0.62f, 0.55f, 0.45f, 0.8f}, {0.50f, 0.46f, 0.40f, 0.75f}, {0.72f, 0.68f, 0.60f, 0.7f}};
    fx.dust = cloud;
}

} // namespace

void buildCars(engine::Scene& s, game::GameManager& gm, Obj& findParkingPanel) {
    const CarCatalog& catalog = CarCatalog::shipped();
    auto& garage = s.create("Cars");
    for (const CarInfo& info : catalog.cars()) {
        // A car that is not offered is still built, so a record that still
        // names it drives it, on the tuning the catalog fell back to.
        const drive::CarTuning& tuning = catalog.tuning(info.index);
        auto& car = s.create("Car" + std::to_string(info.index) + "-" + info.id, &garage);
        car.setTag("Player");
        // The car starts at the origin facing +Z, resting on its wheels.
        car.transform().localPosition = {0, tuning.rideHeight() + 0.02f, 0};
        // The body sits on "BodyPose", which the vehicle package sways on
        // the springs (a hit pitches "Body" itself); the wheels, placed and
        // turned by the package, are made here from the tuning.
        auto& pose = s.create("BodyPose", &car);
        CarBodyParts body = buildCarBody(s, pose, info, false);
        body.root->transform().localPosition.y = -tuning.rideHeight();
        const char* wheelNames[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
        for (int i = 0; i < 4; ++i) {
            const float x = (i % 2 == 0 ? -0.5f : 0.5f) * tuning.track;
            const float z = (i < 2 ? 0.5f : -0.5f) * tuning.wheelBase;
            buildCarWheel(s, car, wheelNames[i], {x, tuning.wheelHeight - tuning.suspension.restLength, z},
                          tuning.wheelRadius, tuning.wheelWidth, defaultRimStyle(info.style));
        }
        addCarLight(s, car, info, tuning.rideHeight());
        // Solid where the body is; only the parking core is "Player".
        addCarColliders(s, car, info, tuning.rideHeight());
        car.add<drive::Car>(tuning);
        car.add<StoredCarLook>().car = info.index; // after the car, which makes the wheels
        viewPoints(car.add<drive::CarViewPoints>(), info, tuning.rideHeight());
        addCarSound(car, gm);
        addParkingSensors(car, gm);
        addCarEffects(s, car, tuning);
        auto& crash = car.add<game::Crash>();
        crash.brakeLights = {*body.brakeLampLeft, *body.brakeLampRight};
        crash.transparentMat = looks::seeThrough();
        crash.find_parking_panel = findParkingPanel;
        crash.hitFlashMat = looks::flash()[1];
        crash.carBody = *body.root;
        car.setActive(false);
        gm.playerCars.push_back(car);
    }
}

} // namespace content::gameplay
