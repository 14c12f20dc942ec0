/*
 * Turns pedal presses and releases into lamp states and drag values on the player's rigid body.
 * start() takes the two lamps, the car and the barrier from the level controller and the car's
 * Crash component, so those must be in place first. Each pedal method runs under a guard, and some
 * levels add a barrier animation or hide a hint hand.
 */
#include "game/car/BrakeLights.h"

#include "engine/anim/Animation.h"
#include "engine/core/Guard.h"
#include "engine/physics/Rigidbody.h"
#include "game/level/LevelController.h"
#include "game/common/Need.h"
#include "game/record/PlayerRecord.h"
#include "game/props/Crash.h"

namespace game {

namespace {
constexpr float kBrakeDrag = 6.5f;
constexpr float kDriveDrag = 0.51f;
constexpr float kCoastDrag = 2.0f;
} // namespace

BrakeLights::BrakeLights() {
    answerAs("BrakeLights");
    answer("brakePress", [this] { brakePress(); });
    answer("brakeunPressed", [this] { brakeunPressed(); });
    answer("racePress", [this] { racePress(); });
    answer("raceunPressed", [this] { raceunPressed(); });
}

void BrakeLights::start() {
    LevelController& gm = *LevelController::current;
    Crash& crash = component<Crash>(*gm.Player, "Crash");
    Lights = engine::RefList<engine::SceneObject>{crash.brakeLights[0], crash.brakeLights[1]};
    Lights[0]->setActive(false);
    Lights[1]->setActive(false);
    Player = gm.Player;
    barrier = gm.barrier;
}

// The body is looked up on each call, and a car without one raises MissingReference, which ends
// the pedal's action at that step.
void BrakeLights::setDrag(float drag) { component<engine::Rigidbody>(*Player, "rigid body").setDrag(drag); }

void BrakeLights::brakePress() {
    engine::guard("BrakeLights.brakePress", [&] {
        // The lamps come before the drag, so they are already lit if a later step fails.
        Lights[0]->setActive(true);
        Lights[1]->setActive(true);
        setDrag(kBrakeDrag);
        LevelController& gm = *LevelController::current;
        const std::int32_t level = readInt(keys::LEVELNUMBER);
        if (level == 2) {
            // On level 2 the first braking also hides the hand, but only after the barrier's first
            // child has started its animation; without that child or animation the hand stays.
            component<engine::Animation>(child(*barrier, 0), "animation").play();
            if (gm.hands[1]->activeSelf()) gm.hands[1]->setActive(false);
        }
        if (level == 9 && gm.hands[1]->activeSelf()) gm.hands[1]->setActive(false);
    });
}

void BrakeLights::brakeunPressed() {
    engine::guard("BrakeLights.brakeunPressed", [&] {
        Lights[0]->setActive(false);
        Lights[1]->setActive(false);
        // Letting go of the brake gives the light driving drag of 0.51, not the coasting drag of
        // 2, which comes from releasing the accelerator.
        setDrag(kDriveDrag);
    });
}

void BrakeLights::racePress() {
    engine::guard("BrakeLights.racePress", [&] {
        setDrag(kDriveDrag);
        // raceunPressed() leaves this flag set, so it does not tell whether the pedal is down now.
        LevelController::isRacePressed = true;
    });
}

void BrakeLights::raceunPressed() {
    engine::guard("BrakeLights.raceunPressed", [&] { setDrag(kCoastDrag); });
}

} // namespace game
