/*
 * Holds the menu controller's shared statics with their starting values, and the call that
 * restores them.
 */
#include "frontend/MainManager.h"

namespace game {

engine::Ref<MainManager> MainManager::instance;
bool MainManager::touchbtns = false;
bool MainManager::steering = false;
bool MainManager::tilt = false;
bool MainManager::isSfxOn = false;
std::int32_t MainManager::totalLevels = 0;
std::int32_t MainManager::classicTotalLevel = 0;
std::int32_t MainManager::modernTotalLevel = 0;
std::int32_t MainManager::ConeHurdels_TotalLevel = 0;
std::int32_t MainManager::challange_TotalLevel = 0;

// Repeats the starting values above by hand, so a static added there needs its reset here too.
void MainManager::resetStatics() {
    instance.reset();
    touchbtns = steering = tilt = false;
    isSfxOn = false;
    totalLevels = classicTotalLevel = modernTotalLevel = ConeHurdels_TotalLevel = challange_TotalLevel = 0;
}

} // namespace game
