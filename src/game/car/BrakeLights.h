#pragma once
// Driven by the brake and accelerator pedals: lights the car's brake lamps
// and sets its drag for braking, coasting and accelerating. Starts after
// GameManager has put the chosen car in Player.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/RefList.h"
#include "engine/core/SceneObject.h"

namespace game {

class BrakeLights : public engine::Behaviour {
public:
    BrakeLights();

    engine::RefList<engine::SceneObject> Lights;
    engine::Ref<engine::SceneObject> Player;
    engine::Ref<engine::SceneObject> barrier;

    void brakePress();
    void brakeunPressed();
    void racePress();
    void raceunPressed();

protected:
    void start() override;

private:
    void setDrag(float drag);
};

} // namespace game
