/*
 * Readies the saved record and the scene list for starting straight in one level, skipping the
 * menu's choices. The level bands are applied first, since their counts decide both the valid
 * range and the mode. It loads nothing itself: the caller does that after a true result.
 */
#include "app/DirectLevel.h"

#include "content/boot/MusicKeeper.h"
#include "content/cars/CarCatalog.h"
#include "content/menu/MenuBuild.h"
#include "engine/loop/Engine.h"
#include "engine/scene/SceneManager.h"
#include "game/record/LevelNumbering.h"
#include "game/record/PlayerRecord.h"

#include <iostream>

namespace app {

bool prepareDirectLevel(engine::Engine& engine, int level, engine::SceneBuilder gameplay, int car) {
    const game::BandCounts counts = content::menu::applyShippedLevelBands();
    if (level > game::levelCount(counts)) {
        std::cerr << "baypark: there is no level " << level << "; the game has " << game::levelCount(counts) << "\n";
        return false;
    }

    if (game::readInt(game::keys::GAMESTART) == 0) game::writeFirstRunDefaults();
    // Cars count from zero: with five, 4 passes and 5 is refused. First-run defaults stay written
    // even then.
    if (car >= content::CarCatalog::shipped().count()) {
        std::cerr << "baypark: there is no car " << car << "; the game has " << content::CarCatalog::shipped().count() << "\n";
        return false;
    }
    if (car >= 0) {
        game::writeInt(game::keys::CurrentPlayer, car);
    } else if (game::readInt(game::carKey(game::readInt(game::keys::CurrentPlayer))) != 1) {
        // With no car asked for, the saved choice stands only if its own key reads 1; otherwise
        // car 0 is used.
        game::writeInt(game::keys::CurrentPlayer, 0);
    }
    game::writeInt(game::keys::Mode, game::modeOfLevel(counts, level));
    game::writeInt(game::keys::LEVELNUMBER, level);

    engine.scenes().registerScene(2, "gameplay", [gameplay](engine::Scene& s) {
        content::buildMusicKeeper(s);
        gameplay(s);
    });
    return true;
}

} // namespace app
