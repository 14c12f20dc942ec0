// The park's three stars: measured when the car stops in the bay, kept as
// the level's best in the record, shown on the completion panel.

#include "game/gameplay/GameManager.h"

#include "engine/core/Guard.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/Need.h"
#include "game/props/Complete.h"
#include "game/props/Crash.h"
#include "game/menu/AchievementToast.h"
#include "game/record/LevelBest.h"
#include "game/record/PlayStats.h"

#include <algorithm>

namespace game {

// Gathers the figures, keeps them in lastPark_ and judges them before anything is recorded. The
// level's best and the achievements have a guard each, so a failure in one does not skip the other
// or lose the stars.
ParkStars GameManager::scorePark() {
    ParkFigures f;
    // A negative index counts as no hits; the clean star needs exactly 0.
    f.hits = std::max(0, Crash::failIndex);
    // A level started at 12.0 and parked at 30.4 gives 18.4 s. Without a running clock the time is
    // 0.
    f.seconds = engine::Time::running() ? std::max(0.0, engine::Time::time() - levelStartTime_) : 0.0;
    if (Complete::reached.alive()) {
        const Complete& goal = *Complete::reached;
        // Without a goal, par stays 0 and judgePark gives the time star.
        f.par = goal.par;
        const engine::Transform& bay = goal.object().transform();
        const engine::Transform& car = Player->transform();
        measurePark(f, car.position(), car.forward(), bay.position(), bay.forward());
    } else {
        // Completed without a goal (a test calling the completion): no figure to judge.
        f.offMetres = 0;
        f.skewDegrees = 0;
    }
    lastPark_ = f;
    const ParkStars stars = judgePark(f);
    engine::guard("GameManager.level best", [&] { recordLevelResult(currentLevel, stars.count(), f.seconds); });
    engine::guard("GameManager.achievements", [&] {
        recordPark(stars.count(), f.hits);
        AchievementToast::check(playerCars.count());
    });
    return stars;
}

void GameManager::showScore(const ParkFigures& figures, const ParkStars& stars) {
    showStars(stars.count());
    // Both arrays follow the order of scoreLines: hits, time, precision. Changing one order means
    // changing all three.
    const bool met[3] = {stars.clean, stars.inTime, stars.precise};
    const std::string words[3] = {hitsLine(figures), timeLine(figures), precisionLine(figures)};
    // A panel with fewer than three lines shows the first ones; lines beyond the third are left
    // alone.
    for (int i = 0; i < scoreLines.count() && i < 3; ++i) {
        engine::SceneObject& line = *scoreLines[i];
        auto& mark = component<engine::Image>(need(line.find("Mark"), "Mark of a score line"), "mark image");
        mark.symbol = met[i] ? "check" : "close";
        mark.color = met[i] ? scoreMet : scoreMissed;
        component<engine::Text>(need(line.find("Figure"), "Figure of a score line"), "figure text").text = words[i];
    }
    // Set both ways, so a ribbon left showing is hidden again after a lesser park.
    if (perfectRibbon.alive()) perfectRibbon->setActive(stars.perfect());
}

} // namespace game
