#pragma once
// The parking goal: the first entry of a collider tagged "Player" while the
// level has not failed completes the level.

#include "engine/core/Behaviour.h"

namespace engine {
class Collider;
}

namespace game {

class Complete : public engine::Behaviour {
public:
    Complete();

    // The car has entered the goal in this level.
    static bool COMPLETE;

    static void resetStatics();

protected:
    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
};

} // namespace game
