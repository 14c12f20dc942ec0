// The daily reward card: seven days of coins, the days already collected
// ticked, today's ringed, and one button that takes today's coins.

#include "content/menu/MenuBuild.h"
#include "content/menu/MenuButton.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menu/MainManager.h"
#include "game/record/DailyReward.h"

namespace content::menu {

using namespace content::ui;

// Builds the daily reward card, hidden, with one tile per day and a single collect button. Each
// tile carries its coin amount plus a ring and a tick overlay that both start hidden. The manager
// receives the panel, the day and amount labels and the tiles in day order, while the button only
// forwards to collectDailyReward.
void buildDailyCard(MenuBuild& b) {
    engine::Scene& s = b.scene;
    game::MainManager& m = b.manager;
    game::MainManager* mm = &m;
    auto& panel = shade(s, "DailyCard", &b.canvas);
    panel.setActive(false);
    popIn(panel, 0.35f);
    m.dailyCard = panel;

    constexpr float kTile = 96, kGap = 10;
    // The last tile has no gap after it, hence the subtraction: seven days give 7 * 106 - 10 + 60
    // = 792 units.
    constexpr float kWidth = game::dailyRewardDays * (kTile + kGap) - kGap + 60;
    auto& c = card(s, "Card", &panel, {{0.5f, 0.5f}, {0, 0}, {kWidth, 440}}, palette::card, 30);
    label(s, "Title", &c, {{0.5f, 0}, {0, 48}, {kWidth - 40, 50}}, "DAILY REWARD", 40, palette::gold, true);
    m.dailyDayTxt = label(s, "Day", &c, {{0.5f, 0}, {0, 96}, {kWidth - 40, 34}}, "DAY 1", 26, palette::muted, true);
    for (int i = 0; i < game::dailyRewardDays; ++i) {
        const float x = 30 + kTile / 2 + (kTile + kGap) * static_cast<float>(i);
        auto& tile = card(s, "Day" + std::to_string(i + 1), &c, {{0, 0}, {x, 190}, {kTile, 112}}, palette::cardLight, 18);
        label(s, "Name", &tile, {{0.5f, 0}, {0, 18}, {kTile, 24}}, "DAY " + std::to_string(i + 1), 17, palette::muted, true);
        picture(s, "Coin", &tile, {{0.5f, 0.5f}, {0, 2}, {34, 34}}, "coin", palette::gold);
        label(s, "Coins", &tile, {{0.5f, 1}, {0, -18}, {kTile, 28}}, std::to_string(game::dailyRewardCoins(i + 1)), 22,
              palette::white, true);
        // A clear fill with a gold outline, 4 units larger than the tile on each side, so the ring
        // frames the day without covering its coins.
        auto& today = card(s, "Today", &tile, {{0.5f, 0.5f}, {0, 0}, {kTile + 8, 120}}, {0, 0, 0, 0}, 22);
        today.get<engine::Image>()->outline = palette::gold;
        today.setActive(false);
        auto& done = card(s, "Done", &tile, {{0.5f, 0.5f}, {0, 0}, {kTile, 112}}, {0.05f, 0.35f, 0.18f, 0.82f}, 18);
        picture(s, "Tick", &done, {{0.5f, 0.5f}, {0, 0}, {44, 44}}, "check", palette::white);
        done.setActive(false);
        // Tile i stands for day i + 1. No separate handle to the ring or the tick is kept here, so
        // they are reached through the tile as its Today and Done children, and those names
        // matter.
        m.dailyTiles.push_back(tile);
    }
    m.dailyCoinsTxt = label(s, "Amount", &c, {{0.5f, 1}, {-180, -62}, {200, 60}}, "+50", 44, palette::gold, true);
    asMainAction(button(s, "Collect", &c, {{0.5f, 1}, {90, -30}, {300, 96}}, palette::green, "COLLECT", "coin",
                        [mm] { mm->collectDailyReward(); }, 48, 32));
}

} // namespace content::menu
