#pragma once
// What the menu's screen builders share while the menu scene is built:
// the scene, the controller whose fields they fill, and the layout figures.

#include "content/cars/CarCatalog.h"
#include "engine/core/RefList.h"
#include "engine/core/SceneObject.h"
#include "game/record/LevelNumbering.h"

#include <glm/glm.hpp>

#include <functional>
#include <string>

namespace engine {
class Scene;
}

namespace game {
class MainManager;
class CustomAdsManager;
} // namespace game

namespace content::menu {

// Level bands of the four modes; they agree with the fixed unlock
// thresholds 20, 40 and 75. Challenge runs from 76 to the last level.
struct LevelBands {
    int classic = 20;
    int modern = 20;
    int coneHurdles = 35;
    int challenge = 25;
    constexpr int total() const { return classic + modern + coneHurdles + challenge; }
};

// The bands for the shipped levels: Challenge takes every level after 75
// that the level folder holds, and at least its 25 (a missing file keeps
// its place in the grid, marked unavailable).
LevelBands shippedLevelBands();
// Leaves the shipped bands in the menu's level-count statics, as the menu's
// start-up does, for a level played without the menu (`--level`, tools);
// returns them.
game::BandCounts applyShippedLevelBands();

inline constexpr int kLevelsPerPage = 10; // two rows of five

struct MenuBuild {
    engine::Scene& scene;
    game::MainManager& manager;
    game::CustomAdsManager& promotions;
    engine::SceneObject& canvas;
    const CarCatalog& cars;
    LevelBands bands;

    // A click action that sends a command to the controller.
    std::function<void()> command(const std::string& name) const;
};

// The 3D showroom: ground, turntable with one model per car, both cameras.
void buildShowroom(MenuBuild& b);
void buildCoinBar(MenuBuild& b);
void buildMainMenu(MenuBuild& b);
void buildSettingsPanel(MenuBuild& b);
void buildQuitPanel(MenuBuild& b);
void buildCarSelection(MenuBuild& b);
// Within car selection's screen: the paint and wheels card and its two buttons.
void buildCarLookCard(MenuBuild& b, engine::SceneObject& screen);
void buildModePanel(MenuBuild& b);
void buildLevelSelection(MenuBuild& b);
void buildLoadingPanel(MenuBuild& b);
void buildRatePanel(MenuBuild& b);
void buildCoinsPanel(MenuBuild& b);
void buildVideoWarning(MenuBuild& b);
void buildDailyCard(MenuBuild& b);
void buildAchievementsScreen(MenuBuild& b);

// A promotion area: one panel per promoted title, rotated by the
// cross-promotion manager; every panel starts hidden.
engine::SceneObject& buildPromoArea(MenuBuild& b, const std::string& name, engine::SceneObject* parent,
                                    glm::vec2 anchor, glm::vec2 position,
                                    engine::RefList<engine::SceneObject>& panels);

} // namespace content::menu
