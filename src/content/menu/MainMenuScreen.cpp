// The main menu and the coin bar.

#include "content/menu/MenuBuild.h"
#include "content/menu/MenuButton.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/menu/MainManager.h"

namespace content::menu {

using namespace content::ui;

// The bar hangs on the canvas, not on a screen, so switching a screen off leaves it showing. It is
// built after the full screens, which draws it over them.
void buildCoinBar(MenuBuild& b) {
    engine::Scene& s = b.scene;
    auto& bar = card(s, "CoinBar", &b.canvas, {{1, 0}, {-24, 22}, {270, 64}}, palette::hud, 32);
    picture(s, "Coin", &bar, {{0, 0.5f}, {12, 0}, {46, 46}}, "coin", palette::gold);
    // Starts at 68, ten past the coin's right edge (12 + 46 = 58), and ends at 204, short of the
    // add button at 270 - 10 - 48 = 212. The text stays empty until something writes it through
    // coinsTxt.
    auto& balance = label(s, "CoinsText", &bar, {{0, 0.5f}, {68, 0}, {136, 56}}, "", 32, palette::white, true);
    balance.align = engine::TextAlign::Left;
    b.manager.coinsTxt = balance;
    // The click runs long after the build, when b is gone, so the lambda holds the manager's
    // address and not b.
    game::MainManager* m = &b.manager;
    button(s, "AddCoins", &bar, {{1, 0.5f}, {-10, 0}, {48, 48}}, palette::green, "+", "", [m] { m->openCoinsPanel(); },
           24, 34);
}

// Unlike the mode panel and the level selection, this screen is not switched off after it is
// built.
void buildMainMenu(MenuBuild& b) {
    engine::Scene& s = b.scene;
    auto& screen = fill(s, "MainMenu", &b.canvas);
    b.manager.mainMenu = screen;

    // Title, top left, with the parking sign.
    auto& title = group(s, "Title", &screen, {{0, 0}, {40, 28}, {460, 150}});
    auto& sign = card(s, "Sign", &title, {{0, 0.5f}, {56, 0}, {96, 96}}, palette::blue, 18);
    sign.get<engine::Image>()->outline = palette::white;
    label(s, "P", &sign, {{0.5f, 0.5f}, {0, 0}, {96, 96}}, "P", 70, palette::white, true);
    // The sign ends at 56 + 96 = 152, so the name starts 20 to its right.
    auto& name = label(s, "Name", &title, {{0, 0.5f}, {172, -14}, {300, 80}}, "Baypark", 72, palette::white, true);
    name.align = engine::TextAlign::Left;
    auto& tagline = label(s, "Tagline", &title, {{0, 0.5f}, {176, 42}, {300, 32}}, "park it perfect", 24,
                          palette::muted);
    tagline.align = engine::TextAlign::Left;

    // The big play button and the round buttons under it.
    auto& play = asMainAction(button(s, "Play", &screen, {{0, 0.5f}, {60, 10}, {320, 104}}, palette::orange, "PLAY", "play",
                        b.command("PLAY"), 52, 44));
    pulse(play, 1.0f, 1.05f, 1.0f, 1.0f, 0.9f);

    // Four buttons of 80 stand 96 apart, leaving gaps of 16. The outer ones reach 144 + 40 = 184
    // from the centre, inside the row's half width of 192.
    auto& row = group(s, "Buttons", &screen, {{0, 0.5f}, {60, 136}, {384, 80}});
    roundButton(s, "Settings", &row, {{0.5f, 0.5f}, {-144, 0}, {80, 80}}, palette::cardLight, "gear",
                b.command("SETTINGSOPEN"));
    auto& rate = roundButton(s, "Rate", &row, {{0.5f, 0.5f}, {-48, 0}, {80, 80}}, palette::cardLight, "star",
                             b.command("RATE"));
    b.manager.rateEnabled = rate;
    roundButton(s, "More", &row, {{0.5f, 0.5f}, {48, 0}, {80, 80}}, palette::cardLight, "play", b.command("MORE"));
    asBack(roundButton(s, "Quit", &row, {{0.5f, 0.5f}, {144, 0}, {80, 80}}, palette::red, "close", b.command("QUITOPEN")));
    // Sits 14 below the coin bar, which ends at 22 + 64 = 86, with the same width and right inset.
    // It calls the manager directly instead of sending a command name.
    button(s, "Awards", &screen, {{1, 0}, {-24, 100}, {270, 90}}, palette::purple, "AWARDS", "star",
           [m = &b.manager] { m->openAchievements(); }, 42, 28);

    buildPromoArea(b, "MainAds", &screen, {0, 1}, {60, -30}, b.manager.mainAds);
}

} // namespace content::menu
