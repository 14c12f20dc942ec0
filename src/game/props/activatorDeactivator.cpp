/*
 * Carries out two opposite switches, each made of up to three steps chosen by the isActive, isAnim
 * and isTavlo flags. Both can be called directly or through the names registered in the
 * constructor.
 */
#include "game/props/activatorDeactivator.h"

#include "engine/anim/Animation.h"
#include "engine/anim/ValueAnimation.h"
#include "engine/core/Guard.h"
#include "game/common/Need.h"

namespace game {

activatorDeactivator::activatorDeactivator() {
    answerAs("activatorDeactivator");
    answer("activator", [this] { activator(); });
    answer("deactivator", [this] { deactivator(); });
}

// The object is activated before its animation plays. The value animations run the other way
// round: paused here, restarted by deactivator().
void activatorDeactivator::activator() {
    engine::guard("activatorDeactivator.activator", [&] {
        if (isActive) toActive->setActive(true);
        if (isAnim) component<engine::Animation>(*toActive, "animation").play();
        if (isTavlo)
            for (auto& o : tweenObject) component<engine::ValueAnimation>(*o, "value animation").pause();
    });
}

void activatorDeactivator::deactivator() {
    engine::guard("activatorDeactivator.deactivator", [&] {
        if (isActive) toDeactive->setActive(false);
        if (isAnim) component<engine::Animation>(*toDeactive, "animation").setEnabled(false);
        if (isTavlo)
            for (auto& o : tweenObject) component<engine::ValueAnimation>(*o, "value animation").restart();
    });
}

} // namespace game
