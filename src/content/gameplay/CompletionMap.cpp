/*
 * Fills the completion panel's map once: the level's file becomes shapes fitted to the map
 * rectangle, with the driven line among them, and both lengths are written as text. The card moves
 * and the map shows only as the last steps, so either early return leaves the panel untouched.
 */
#include "content/gameplay/CompletionMap.h"

#include "content/levels/LevelLibrary.h"
#include "content/levels/LevelMap.h"
#include "engine/core/Guard.h"
#include "engine/ui/Sketch.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/gameplay/DrivenLine.h"
#include "game/gameplay/GameManager.h"
#include "game/common/Need.h"

#include <cmath>
#include <string>

namespace content::gameplay {
namespace {

constexpr float kLineWidths = 1.6f; // the panel's map is larger than a grid cell's

std::string metres(float m) { return std::to_string(static_cast<int>(std::lround(m))) + " m"; }

} // namespace

void CompletionMap::start() {
    engine::guard("CompletionMap.start", [&] {
        if (!game::GameManager::instance.alive()) return;
        const auto level = LevelLibrary::shipped().find(game::GameManager::instance->currentLevel);
        if (!level) return; // a missing or broken file: the panel as it was
        // With no driven line alive, the course is still drawn from this empty list and the
        // player's length reads "0 m".
        static const std::vector<game::DrivenLine::Point> none;
        const auto& driven = line.alive() ? line->points() : none;
        const engine::UiRect& box = game::component<engine::UiRect>(course->object(), "map rectangle");
        std::vector<engine::Sketch::Shape> shapes = levelMapShapes(*level, box.size.x / box.size.y, driven);
        for (auto& shape : shapes) shape.width *= kLineWidths;
        course->set(std::move(shapes));
        yours->text = "Your line " + metres(line.alive() ? line->length() : 0.0f);
        autopilots->text = "Autopilot " + metres(drivingLineLength(*level));
        // Relative to where the card is now, so a second run would shift it again.
        game::component<engine::UiRect>(*card, "card rectangle").position.x -= cardShift;
        mapCard->setActive(true);
    });
}

} // namespace content::gameplay
