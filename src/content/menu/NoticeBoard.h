#pragma once
// What the game needs the player to know about this run (a save set aside,
// a second copy on the same save, a broken settings file, a car without its
// tuning): shown over the menu, which waits behind a shade, until the
// player taps OK.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Scene;
class SceneObject;
class Text;
} // namespace engine

namespace content::menu {

class NoticeBoard : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> card;
    engine::Ref<engine::SceneObject> shade; // behind the card, over the menu
    engine::Ref<engine::Text> text;

    NoticeBoard();
    void start() override;
    // Hides the card; these notices are not shown again in this run.
    void dismiss();
};

// Builds the board (hidden) on top of everything else of the menu.
void buildNoticeBoard(engine::Scene& scene, engine::SceneObject& canvas);

} // namespace content::menu
