/*
 * Swaps two scene objects once a collider with the right tag enters, ignoring all others.
 */
#include "game/props/level4Barrier.h"

#include "engine/physics/Collider.h"

namespace game {

level4Barrier::level4Barrier() { answerAs("level4Barrier"); }

void level4Barrier::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag("ParkedCar")) return;
    clip->setActive(true);
    clipPrevious->setActive(false);
}

} // namespace game
