#pragma once
// The map beside the completion panel: the level's course as the level
// grid draws it, with the autopilot's driving line, and over it the line
// the player drove (gold forwards, pale yellow backwards), and how long
// each was. The panel's card moves aside to make room; a level whose file
// gives no map leaves the panel as it was.
//
// It sits on the completion panel, which is hidden until the car parks, so
// it starts when the panel first shows, with the player's line complete.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Sketch;
class Text;
} // namespace engine

namespace game {
class DrivenLine;
}

namespace content::gameplay {

class CompletionMap : public engine::Behaviour {
public:
    engine::Ref<game::DrivenLine> line;
    engine::Ref<engine::SceneObject> card;    // the panel's card, moved left by `cardShift`
    engine::Ref<engine::SceneObject> mapCard; // hidden until there is a map
    engine::Ref<engine::Sketch> course;
    engine::Ref<engine::Text> yours, autopilots;
    float cardShift = 0;

    CompletionMap() { answerAs("CompletionMap"); }
    void start() override;
};

} // namespace content::gameplay
