#pragma once
// The parking goal: the first entry of a collider tagged "Player" while the
// level has not failed completes the level.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
}

namespace game {

class Complete : public engine::Behaviour {
public:
    Complete();

    // The car has entered the goal in this level.
    static bool COMPLETE;
    // The goal the car reached in this level (empty before), for the
    // completion to measure the park against.
    static engine::Ref<Complete> reached;
    // The goal of the level in play (empty before one is built).
    static engine::Ref<Complete> inPlay;

    // The level's par in seconds, from its file; 0: the level has none.
    double par = 0;

    static void resetStatics();

protected:
    void awake() override;
    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
};

} // namespace game
