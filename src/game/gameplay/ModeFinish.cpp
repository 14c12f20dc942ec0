/*
 * Works out whether a level closes its mode and, if so, rewrites the completion panel. start()
 * passes the level in play to after() and leaves the panel untouched when the title comes back
 * empty.
 */
#include "game/gameplay/ModeFinish.h"

#include "engine/core/Guard.h"
#include "engine/ui/Text.h"
#include "game/menu/MainManager.h"
#include "game/gameplay/GameManager.h"
#include "game/record/LevelNumbering.h"

#include <algorithm>

namespace game {
namespace {

struct ModeWords {
    const char* name;  // as the menu names the mode
    const char* place; // where its levels are
    const char* next;  // on the NEXT button, short enough for it
};
// In the order of the mode numbers, which start at 1: mode m sits at index m - 1 and its successor
// at m.
constexpr ModeWords kModes[] = {
    {"CLASSIC", "an open car park", "CLASSIC"},
    {"MODERN", "the plaza with towers", "MODERN"},
    {"CONE HURDLES", "a training ground", "HURDLES"},
    {"CHALLENGE", "the container port", "CHALLENGE"},
};

} // namespace

ModeFinish::Wording ModeFinish::after(int level) {
    const BandCounts counts{MainManager::classicTotalLevel, MainManager::modernTotalLevel,
                            MainManager::ConeHurdels_TotalLevel, MainManager::challange_TotalLevel};
    const int mode = modeOfLevel(counts, level);
    // A level outside the bands, or not the last of its band, gets empty wording.
    if (mode < 1 || level != bandEnd(counts, mode)) return {};
    // Must come before the lookups below, since the last mode has no successor in the table.
    if (mode == modes::Challenge) return {"GAME COMPLETE!", "You have parked every level of every mode.", ""};
    const ModeWords& done = kModes[mode - 1];
    const ModeWords& next = kModes[mode];
    return {std::string(done.name) + " DONE!", std::string("Next: ") + next.name + ", " + next.place, next.next};
}

void ModeFinish::start() {
    engine::guard("ModeFinish.start", [&] {
        if (!GameManager::instance.alive()) return;
        const Wording w = after(GameManager::instance->currentLevel);
        if (w.title.empty()) return;
        title->text = w.title;
        // A long mode name takes a smaller title to stay on the ribbon.
        if (w.title.size() > 14) title->fontSize = std::min(title->fontSize, 32.0f);
        note->text = w.note;
        note->object().setActive(true);
        // After the very last level there is no next mode, so the button keeps its caption.
        if (!w.next.empty()) {
            nextCaption->text = w.next;
            // CHALLENGE (9 letters) is capped at 22, HURDLES (7) and MODERN (6) at 28; a smaller
            // size set in the scene is kept.
            if (w.next.size() > 7) nextCaption->fontSize = std::min(nextCaption->fontSize, 22.0f);
            else if (w.next.size() > 4) nextCaption->fontSize = std::min(nextCaption->fontSize, 28.0f);
        }
    });
}

} // namespace game
