#include "game/menu/LevelResult.h"

#include "engine/core/Guard.h"
#include "game/record/LevelBest.h"
#include "game/record/PlayerRecord.h"

namespace game {

LevelResult::LevelResult() { answerAs("LevelResult"); }

void LevelResult::start() { refresh(); }

void LevelResult::refresh() {
    engine::guard("LevelResult.refresh", [&] {
        const LevelBest best = readLevelBest(level);
        // A record from before the best results were kept still knows which
        // levels were completed: those up to "LevelPlayed".
        const bool completed = best.timeMs > 0 || (level >= 1 && level <= readInt(keys::LevelPlayed));
        if (doneMark.alive()) doneMark->setActive(completed);
        if (starRow.alive()) starRow->setActive(best.timeMs > 0);
        for (int i = 0; i < stars.count(); ++i) {
            stars[i]->symbol = i < best.stars ? "star" : "star-empty";
            stars[i]->color = i < best.stars ? earned : missed;
        }
    });
}

} // namespace game
