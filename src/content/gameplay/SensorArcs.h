#pragma once
// The parking sensors on the driving screen: a small car seen from above,
// three arcs ahead of it and three behind, one per sensor sector. A sector
// with something within 1.5 m fills band by band from the outside in as it
// comes nearer, green, then yellow under 1 m, red under 0.5 m. It reads the
// car in play's ParkingSensors, shows while the car is driven, and takes no
// touch (a Sketch under a card the touches pass through).

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

#include <array>

namespace engine {
class Sketch;
}

namespace content::gameplay {

class SensorArcs : public engine::Behaviour {
public:
    SensorArcs() { answerAs("SensorArcs"); }

    static constexpr int bands = 3;
    engine::Ref<engine::SceneObject> panel; // shown while driving
    engine::Ref<engine::Sketch> sketch;

    // How many bands a sector lights for something this near (0 clear).
    static int litBands(float gap);

    void update() override;

private:
    std::array<int, 6> shown_{-1, -1, -1, -1, -1, -1}; // lit bands drawn, front then rear
};

// The readout's card under the speed readout, and its keeper.
void buildSensorArcs(engine::Scene& s, engine::SceneObject& hudRoot);

} // namespace content::gameplay
