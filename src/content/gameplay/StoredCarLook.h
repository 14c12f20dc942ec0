#pragma once
// Puts the paint and rim style chosen in car selection on a drivable car
// when it wakes (after the vehicle package made its wheels): the level
// shows the car as the player made it.

#include "engine/core/Behaviour.h"

namespace content::gameplay {

class StoredCarLook : public engine::Behaviour {
public:
    int car = 0; // catalog index

protected:
    void awake() override;
};

} // namespace content::gameplay
