/*
 * Ends the level as parked when the player's car enters the goal volume, and shares the result
 * through statics that start clears for each new goal.
 */
#include "game/props/Complete.h"

#include "engine/physics/Collider.h"
#include "engine/core/SceneObject.h"
#include "game/level/LevelController.h"
#include "game/menu/MainManager.h"
#include "game/props/Crash.h"

namespace game {

bool Complete::COMPLETE = false;
engine::Ref<Complete> Complete::reached;
engine::Ref<Complete> Complete::inPlay;

Complete::Complete() { answerAs("Complete"); }

void Complete::resetStatics() {
    COMPLETE = false;
    reached = {};
    inPlay = {};
}

void Complete::awake() { inPlay = *this; }

void Complete::start() {
    COMPLETE = false;
    reached = {};
}

// Nothing else decides parking: no speed, gear or containment test.
void Complete::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag("Player") || Crash::FAIL || MainManager::freeDrive) return;
    COMPLETE = true;
    // Both statics are set before completeAnimation, so whatever it runs can already read them.
    reached = *this;
    LevelController::current->completeAnimation();
}

} // namespace game
