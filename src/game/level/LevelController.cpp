/*
 * Defines the shared controller reference and flags, which GameManager::resetStatics() puts back.
 */
#include "game/level/LevelController.h"

namespace game {

engine::Ref<LevelController> LevelController::current;
bool LevelController::reverse_level = false;
bool LevelController::isRacePressed = false;

} // namespace game
