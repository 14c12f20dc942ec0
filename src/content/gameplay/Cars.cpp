// One drivable car per catalog entry, held hidden until the level start
// shows the chosen one.

#include "content/cars/CarCatalog.h"
#include "content/cars/CarColliders.h"
#include "content/gameplay/CarSound.h"
#include "content/gameplay/GameplayParts.h"
#include "content/gameplay/LevelMaterials.h"
#include "drive/Car.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Scene.h"
#include "game/GameManager.h"
#include "vehicle/Complete.h"
#include "vehicle/Crash.h"

namespace content::gameplay {
namespace {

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
        // Solid where the body is; only the parking core is "Player".
        addCarColliders(s, car, info, tuning.rideHeight());
        car.add<drive::Car>(tuning);
        addCarSound(car, gm);
        auto& crash = car.add<game::Crash>();
        crash.brakeLights = {*body.brakeLampLeft, *body.brakeLampRight};
        crash.transparentMat = looks::seeThrough();
        crash.find_parking_panel = findParkingPanel;
        car.setActive(false);
        gm.playerCars.push_back(car);
    }
}

} // namespace content::gameplay
