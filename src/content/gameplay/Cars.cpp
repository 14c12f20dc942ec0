// One drivable car per catalog entry, held hidden until the level start
// shows the chosen one.

#include "content/cars/CarCatalog.h"
#include "content/cars/CarColliders.h"
#include "content/gameplay/GameplayParts.h"
#include "content/gameplay/LevelMaterials.h"
#include "drive/Car.h"
#include "engine/core/Log.h"
#include "engine/core/Notices.h"
#include "engine/scene/Scene.h"
#include "game/GameManager.h"
#include "vehicle/Crash.h"

namespace content::gameplay {

drive::CarTuning tuningFor(const CarCatalog& catalog, const CarInfo& car) {
    try {
        return drive::CarTuning::load(catalog.tuningPath(car));
    } catch (const std::exception& e) {
        // The car still drives, on the package's default tuning.
        engine::Log::error(std::string("car \"") + car.id + "\": " + e.what() + "; using the default tuning");
        engine::Notices::post("The car \"" + car.name + "\" could not load its tuning and drives with the default one.");
        drive::CarTuning t;
        t.name = car.name;
        return t;
    }
}

void buildCars(engine::Scene& s, game::GameManager& gm, Obj& findParkingPanel) {
    const CarCatalog& catalog = CarCatalog::shipped();
    auto& garage = s.create("Cars");
    for (const CarInfo& info : catalog.cars()) {
        const drive::CarTuning tuning = tuningFor(catalog, info);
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
        auto& crash = car.add<game::Crash>();
        crash.brakeLights = {*body.brakeLampLeft, *body.brakeLampRight};
        crash.transparentMat = looks::seeThrough();
        crash.find_parking_panel = findParkingPanel;
        car.setActive(false);
        gm.playerCars.push_back(car);
    }
}

} // namespace content::gameplay
