// The achievements screen: the player's figures over all play, then every
// achievement as a tile with its progress bar, six to a page; an earned
// one's claim button takes its coins, a paid one shows a tick.

#include "content/menu/MenuBuild.h"
#include "content/menu/MenuButton.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/menu/MainManager.h"
#include "game/record/Achievements.h"
#include "game/record/PlayStats.h"

#include <algorithm>
#include <memory>

namespace content::menu {

using namespace content::ui;

namespace {

// Builds the achievements screen once, hidden, and leaves the manager a callback that fills in its
// live figures. The builder lays out pages of tiles from the achievement list and hands the
// manager the screen, its pages and the paging buttons. Titles, lines and coin amounts are fixed
// at build time; the totals, bars, counts and claim state stay blank or at defaults until
// showAchievements runs. That callback reaches the widgets through a shared list of tiles, where a
// tile's position is its achievement's index.
constexpr int kPerPage = 6;
constexpr float kTileW = 440, kTileH = 120, kBarW = 200;

// The parts of one tile that change after building. Claim, done and reward share the tile's
// right-hand end, so the refresh shows at most one of them.
struct Tile {
    engine::Ref<engine::UiRect> fill;
    engine::Ref<engine::Text> count;
    engine::Ref<engine::SceneObject> claim, done, reward;
};

} // namespace

void buildAchievementsScreen(MenuBuild& b) {
    engine::Scene& s = b.scene;
    game::MainManager& m = b.manager;
    game::MainManager* mm = &m;
    auto& screen = shade(s, "Achievements", &b.canvas, palette::night);
    screen.setActive(false);
    m.achievementsScreen = screen;
    engine::SceneObject& area = screen;
    label(s, "Title", &area, {{0.5f, 0}, {0, 50}, {600, 56}}, "ACHIEVEMENTS", 38, palette::white, true);
    asBack(roundButton(s, "Back", &area, {{0, 0}, {24, 22}, {68, 68}}, palette::cardLight, "arrow-left",
                       [mm] { mm->closeAchievements(); }));
    auto& stats = label(s, "Stats", &area, {{0.5f, 0}, {0, 112}, {920, 34}}, "", 22, palette::muted, true);

    auto tiles = std::make_shared<std::vector<Tile>>();
    const auto& list = game::achievements();
    // Rounds up so that a partly filled last page still counts: 8 achievements give (8 + 5) / 6 =
    // 2 pages, and the second stops after two tiles at the break below.
    const int pages = (static_cast<int>(list.size()) + kPerPage - 1) / kPerPage;
    for (int p = 0; p < pages; ++p) {
        auto& page = group(s, "Page" + std::to_string(p + 1), &area, {{0.5f, 0}, {0, 160}, {2 * kTileW + 20, 400}});
        // Only the first page starts visible; the pages are stored in order so the manager can
        // switch between them.
        page.setActive(p == 0);
        m.achievementPages.push_back(page);
        for (int k = 0; k < kPerPage; ++k) {
            const int i = p * kPerPage + k;
            if (i >= static_cast<int>(list.size())) break;
            const game::Achievement& a = list[static_cast<std::size_t>(i)];
            // Two columns and three rows about the page's centre: k = 3 is the right column of the
            // middle row, x = 230 and y = 0. Columns are 20 units apart and rows 16.
            const float x = (k % 2) ? kTileW / 2 + 10 : -kTileW / 2 - 10;
            const float y = -136 + 136 * static_cast<float>(k / 2);
            auto& tile = card(s, "Award" + std::to_string(i), &page, {{0.5f, 0.5f}, {x, y}, {kTileW, kTileH}},
                              palette::card, 20);
            label(s, "Name", &tile, {{0, 0}, {20, 14}, {300, 30}}, a.title, 24, palette::white, true).align =
                engine::TextAlign::Left;
            label(s, "Line", &tile, {{0, 0}, {20, 46}, {300, 24}}, a.line, 18, palette::muted).align =
                engine::TextAlign::Left;
            auto& track = card(s, "Bar", &tile, {{0, 1}, {20, -22}, {kBarW, 14}}, {1, 1, 1, 0.12f}, 7);
            // Starts at zero width and is anchored to the track's left edge, so widening it in the
            // refresh makes it grow to the right.
            auto& fillBar = card(s, "Fill", &track, {{0, 0.5f}, {0, 0}, {0, 14}}, palette::gold, 7);
            auto& count = label(s, "Count", &tile, {{0, 1}, {kBarW + 28, -12}, {90, 30}}, "", 18, palette::white, true);
            count.align = engine::TextAlign::Left;
            Tile t;
            t.fill = fillBar.get<engine::UiRect>();
            t.count = count;
            auto& reward = group(s, "Reward", &tile, {{1, 0.5f}, {-16, 0}, {110, 90}});
            picture(s, "Coin", &reward, {{0.5f, 0.5f}, {-26, 0}, {32, 32}}, "coin", palette::gold);
            label(s, "Coins", &reward, {{0.5f, 0.5f}, {20, 0}, {60, 30}}, std::to_string(a.coins), 22, palette::gold, true);
            t.reward = reward;
            // The button captures the achievement's index in the whole list, not its place on the
            // page, so the claim goes to the right one on later pages too.
            auto& claim = button(s, "Claim", &tile, {{1, 0.5f}, {-12, 0}, {96, 96}}, palette::green,
                                 "+" + std::to_string(a.coins), "", [mm, i] { mm->claimAchievement(i); }, 20, 26);
            claim.setActive(false);
            t.claim = claim;
            auto& done = card(s, "Done", &tile, {{1, 0.5f}, {-36, 0}, {56, 56}}, palette::green, 28);
            picture(s, "Tick", &done, {{0.5f, 0.5f}, {0, 0}, {34, 34}}, "check", palette::white);
            done.setActive(false);
            t.done = done;
            // Must be added in list order, since the refresh uses the position here as the
            // achievement index.
            tiles->push_back(t);
        }
    }
    m.achievementPreviousBtn = roundButton(s, "PreviousPage", &area, {{0.5f, 1}, {-70, -20}, {84, 84}}, palette::hud,
                                           "arrow-left", [mm] { mm->previousAchievementPage(); });
    m.achievementNextBtn = roundButton(s, "NextPage", &area, {{0.5f, 1}, {70, -20}, {84, 84}}, palette::hud,
                                       "arrow-right", [mm] { mm->nextAchievementPage(); });

    const int carCount = b.cars.count();
    const LevelBands bands = b.bands;
    engine::Text* statsText = &stats;
    // Owns a share of the tile list, which keeps it alive after this function returns. The car
    // count and level bands are captured by value, so the callback needs nothing from the build
    // context.
    m.showAchievements = [tiles, statsText, carCount, bands] {
        const game::PlayStats st = game::readPlayStats();
        statsText->text = "Driven " + game::distanceText(st.distanceMetres) + "   Parks " + std::to_string(st.parks) +
                          "   Perfect " + std::to_string(st.perfectParks) + "   Hits " + std::to_string(st.hits) +
                          "   Played " + game::playTimeText(st.seconds);
        game::AchievementFacts facts;
        facts.carCount = carCount;
        facts.bands = {bands.classic, bands.modern, bands.coneHurdles, bands.challenge};
        for (int i = 0; i < static_cast<int>(tiles->size()); ++i) {
            Tile& t = (*tiles)[static_cast<std::size_t>(i)];
            const std::int32_t goal = game::achievementGoal(i, facts);
            const std::int32_t got = game::achievementProgress(i, facts);
            // A goal below 1 is treated as 1 to avoid dividing by zero, while the text keeps the
            // real goal. With 5 of 20 done the bar is 200 * 5 / 20 = 50 units wide.
            t.fill->size.x = kBarW * static_cast<float>(got) / static_cast<float>(std::max(1, goal));
            t.count->text = std::to_string(got) + "/" + std::to_string(goal);
            const auto state = game::achievementState(i);
            t.claim->setActive(state == game::AchievementState::Earned);
            t.done->setActive(state == game::AchievementState::Paid);
            t.reward->setActive(state == game::AchievementState::Open);
        }
    };
}

} // namespace content::menu
