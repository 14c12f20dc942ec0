/*
 * Calls the static reset of each listed class in turn; a class that gains static state lasting
 * between runs needs its own call here.
 */
#include "game/gameplay/RunStatics.h"

#include "game/menu/MainManager.h"
#include "game/boot/Sound.h"
#include "game/gameplay/GameManager.h"
#include "platform/VehicleController.h"
#include "game/car/CarControls.h"
#include "game/props/Complete.h"
#include "game/props/Crash.h"

namespace game {

void resetRunStatics() {
    MainManager::resetStatics();
    GameManager::resetStatics();
    CarControls::resetStatics();
    Complete::resetStatics();
    Crash::resetStatics();
    Sound::resetStatics();
    platform::VehicleController::resetGlobals();
}

} // namespace game
