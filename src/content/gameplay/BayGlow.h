#pragma once
// The bay's glow once the car is parked in it: a green light over the bay's
// floor and low see-through walls along its lines, flashing up at the park
// and settling to a steady glow, shown until the level is left. The
// confetti plays over it.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <memory>

namespace engine {
class Material;
class SceneObject;
} // namespace engine

namespace content::gameplay {

class BayGlow : public engine::Behaviour {
public:
    BayGlow() { answerAs("BayGlow"); }

    engine::Ref<engine::SceneObject> glow;   // hidden until parked
    std::shared_ptr<engine::Material> light; // its own, for the flash
    static constexpr float brightest = 0.6f, steady = 0.35f; // alpha
    static constexpr float settle = 0.8f;                    // seconds from brightest to steady

    void update() override;

private:
    double since_ = -1; // game time of the park
};

} // namespace content::gameplay
