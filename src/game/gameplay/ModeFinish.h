#pragma once
// The completion panel at the end of a mode: parking the last level of
// Classic, Modern or Cone hurdles says the mode is done, names the next
// mode and its place, and NEXT offers that mode by name (it carries on
// into its first level, as "next" always does at a band's end). After the
// very last level the title says the game is complete; NEXT then shows the
// all-done card.
//
// It sits on the completion panel, which is hidden until the car parks, so
// it starts when the panel first shows, with the level in play known.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {
class Text;
}

namespace game {

class ModeFinish : public engine::Behaviour {
public:
    engine::Ref<engine::Text> title;       // the panel's title
    engine::Ref<engine::Text> note;        // a line under it, hidden unless a mode ends
    engine::Ref<engine::Text> nextCaption; // the NEXT button's caption

    ModeFinish() { answerAs("ModeFinish"); }
    void start() override;

    // What the panel says after level n (the band counts of the menu).
    struct Wording {
        std::string title, note, next; // empty: keep the panel's own
    };
    static Wording after(int level);
};

} // namespace game
