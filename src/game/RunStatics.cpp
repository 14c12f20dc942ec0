/*
 * Hands the reset to the classes that own the statics, one call apiece, so a class that gains a
 * static must clear it in its own reset function.
 */
#include "game/RunStatics.h"

#include "frontend/MainManager.h"
#include "frontend/Sound.h"
#include "game/GameManager.h"
#include "platform/VehicleController.h"
#include "vehicle/CarControls.h"
#include "vehicle/Complete.h"
#include "vehicle/Crash.h"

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
