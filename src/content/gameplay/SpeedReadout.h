#pragma once
// The small speed readout of the driving screen: the car in play's speed in
// whole km/h, forwards or backwards. It hides once the level has ended
// (parked or failed), with the rest of the driving controls.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Text;
}

namespace content::gameplay {

class SpeedReadout : public engine::Behaviour {
public:
    SpeedReadout() { answerAs("SpeedReadout"); }

    engine::Ref<engine::SceneObject> panel; // shown while driving
    engine::Ref<engine::Text> text;

    void update() override;
};

} // namespace content::gameplay
