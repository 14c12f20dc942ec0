/*
 * On waking, reads the look stored for the catalog index and applies it to this object; an index
 * outside the catalog changes nothing.
 */
#include "content/gameplay/StoredCarLook.h"

#include "content/cars/CarCatalog.h"
#include "content/cars/CarLooks.h"
#include "engine/core/SceneObject.h"
#include "game/record/CarLook.h"

namespace content::gameplay {

void StoredCarLook::awake() {
    const CarCatalog& catalog = CarCatalog::shipped();
    if (car < 0 || car >= catalog.count()) return;
    applyCarLook(object(), catalog.at(car), game::readCarLook(car));
}

} // namespace content::gameplay
