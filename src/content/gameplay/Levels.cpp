// The scene's level lists from the level files.

#include "content/gameplay/GameplayParts.h"
#include "content/gameplay/LevelTemplates.h"
#include "content/levels/LevelLibrary.h"
#include "game/gameplay/GameManager.h"

#include <glm/gtc/quaternion.hpp>

namespace content::gameplay {

void fillLevels(game::GameManager& gm) {
    const LevelLibrary& lib = LevelLibrary::shipped();
    // Entry n - 1 is level n, up to the highest file found; a gap (a missing
    // or broken file) holds a template that refuses to build with the reason.
    for (int n = 1; n <= lib.highestNumber(); ++n) {
        game::GameManager::Placement at;
        if (const LevelLibrary::Entry* level = lib.entry(n)) {
            gm.Levels.push_back(shippedLevelPrefab(n));
            at.position = level->placement;
            at.rotation = glm::angleAxis(glm::radians(level->placementYaw), glm::vec3(0, 1, 0));
        } else {
            gm.Levels.push_back(unavailableLevelPrefab(n, lib.whyMissing(n)));
        }
        gm.levelsPosition.push_back(at);
    }
    gm.levelFault = [](int n) { return LevelLibrary::shipped().whyMissing(n); };
}

} // namespace content::gameplay
