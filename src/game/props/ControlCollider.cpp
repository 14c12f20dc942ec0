/*
 * Takes the object's box collider out of play for a while, then a delayed call puts it back.
 */
#include "game/props/ControlCollider.h"

#include "engine/core/Guard.h"
#include "engine/physics/BoxCollider.h"
#include "game/common/Need.h"

namespace game {

namespace {
constexpr double kOffSeconds = 3.5;
} // namespace

ControlCollider::ControlCollider() {
    answerAs("ControlCollider");
    answer("enableCollider", [this] { enableCollider(); });
    answer("disableCollider", [this] { disableCollider(); });
}

// Turns the box off; disableCollider, reached by its registered name, turns it on again 3.5 s
// later.
void ControlCollider::enableCollider() {
    engine::guard("ControlCollider.enableCollider", [&] {
        component<engine::BoxCollider>(object(), "box collider").setEnabled(false);
        invoke("disableCollider", kOffSeconds);
    });
}

void ControlCollider::disableCollider() {
    engine::guard("ControlCollider.disableCollider", [&] {
        component<engine::BoxCollider>(object(), "box collider").setEnabled(true);
    });
}

} // namespace game
