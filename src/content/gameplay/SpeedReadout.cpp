/*
 * Writes the speed of the car in play to the HUD each frame, and hides the panel when there is no
 * active car to read or the level has ended.
 */
#include "content/gameplay/SpeedReadout.h"

#include "drive/Car.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameManager.h"
#include "game/props/Complete.h"
#include "game/props/Crash.h"

#include <cmath>
#include <string>

namespace content::gameplay {

void SpeedReadout::update() {
    const game::GameManager* gm = game::GameManager::instance.tryGet();
    const engine::SceneObject* car = gm ? gm->Player.tryGet() : nullptr;
    const drive::Car* driven = car ? car->get<drive::Car>() : nullptr;
    const bool show = driven && car->activeInHierarchy() && !game::Crash::FAIL && !game::Complete::COMPLETE;
    if (engine::SceneObject* p = panel.tryGet(); p && p->activeSelf() != show) p->setActive(show);
    if (!show) return;
    // The sign goes before rounding, so reversing at -12.6 reads 13.
    const int kmh = static_cast<int>(std::lround(std::abs(driven->speedKmh())));
    if (engine::Text* t = text.tryGet()) t->text = std::to_string(kmh) + " km/h";
}

} // namespace content::gameplay
