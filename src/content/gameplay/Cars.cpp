// One drivable car per catalog entry, held hidden until the level start
// shows the chosen one.

#include "content/cars/CarBody.h"
#include "content/cars/CarCatalog.h"
#include "content/cars/CarColliders.h"
#include "content/gameplay/CarSound.h"
#include "content/gameplay/GameplayParts.h"
#include "content/gameplay/LevelMaterials.h"
#include "content/gameplay/ParkingSensors.h"
#include "drive/Car.h"
#include "drive/CarViewPoints.h"
#include "engine/audio/AudioSource.h"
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
        // The package makes its own wheels from the tuning; the body is ours.
        CarBodyParts body = buildCarBody(s, car, info, false);
        body.root->transform().localPosition.y = -tuning.rideHeight();
        addCarLight(s, car, info, tuning.rideHeight());
        // Solid where the body is; only the parking core is "Player".
        addCarColliders(s, car, info, tuning.rideHeight());
        car.add<drive::Car>(tuning);
        viewPoints(car.add<drive::CarViewPoints>(), info, tuning.rideHeight());
        addCarSound(car, gm);
        addParkingSensors(car, gm);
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
