#pragma once
// Held upright, a phone cannot show the game's landscape screens: a card
// over everything asks the player to turn it, and the game waits (it is out
// of focus, so the controllers freeze time and sound) until the screen is
// wider than high again. Decided from the screen's size alone.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Scene;
class SceneObject;
} // namespace engine

namespace content::ui {

class TurnPhoneWatch : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> card;

    TurnPhoneWatch() { answerAs("TurnPhoneWatch"); }
    void awake() override { check(); }
    void update() override { check(); }
    void check();
};

// Builds the card (hidden) and its watch as roots of `scene`.
void buildTurnPhoneCard(engine::Scene& scene);

} // namespace content::ui
