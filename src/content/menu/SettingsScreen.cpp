// The settings panel (its card is SettingsCard, shared with play) and the
// quit prompt.

#include "content/menu/MenuBuild.h"
#include "content/menu/MenuButton.h"
#include "content/menu/SettingsCard.h"
#include "engine/anim/ValueAnimation.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menu/MainManager.h"

namespace content::menu {

using namespace content::ui;

// Builds the settings panel and the quit prompt as inactive shades on the menu canvas and stores
// both in the main manager. The shared settings card comes back as plain pointers, which giveTo
// hands to the manager's fields, and the menu then adds two links in the card's free space. Click
// actions are looked up by name through b.command, except in the promotion area, which sets its
// own.
void buildSettingsPanel(MenuBuild& b) {
    engine::Scene& s = b.scene;
    game::MainManager& m = b.manager;
    auto& panel = shade(s, "SettingsPanel", &b.canvas);
    panel.setActive(false);
    m.settingPanel = panel;
    // The lambda holds b by reference, which is enough: the card calls it only while being built,
    // to fetch each button's action.
    const SettingsCard settings =
        buildSettingsCard(s, panel, [&b](const std::string& c) { return b.command(c); }, b.command("SETTINGSCLOSE"));
    settings.giveTo(m);
    button(s, "Privacy", settings.extras, {{0, 0.5f}, {20, 0}, {190, 56}}, palette::cardLight, "PRIVACY", "",
           b.command("PRIVACY"), 28, 20);
    // The free space is 400 wide: PRIVACY covers 20 to 210 and this one 230 to 400.
    button(s, "MoreGames", settings.extras, {{1, 0.5f}, {0, 0}, {170, 56}}, palette::cardLight, "MORE GAMES", "",
           b.command("MORE"), 28, 20);
}

void buildQuitPanel(MenuBuild& b) {
    engine::Scene& s = b.scene;
    auto& panel = shade(s, "QuitPanel", &b.canvas);
    panel.setActive(false);
    b.manager.quitPanel = panel;
    auto& c = card(s, "Card", &panel, {{0.5f, 0.5f}, {0, -60}, {560, 300}}, palette::card, 30);
    label(s, "Title", &c, {{0.5f, 0}, {0, 60}, {500, 50}}, "Leaving so soon?", 38, palette::white, true);
    label(s, "Line", &c, {{0.5f, 0}, {0, 116}, {500, 36}}, "Your bays will be waiting.", 24, palette::muted);
    button(s, "Yes", &c, {{0.5f, 1}, {-120, -40}, {200, 76}}, palette::red, "QUIT", "", b.command("QUITYES"), 38, 30);
    // The Back key's button is STAY, so pressing Back on this prompt keeps the player in the game.
    asBack(button(s, "No", &c, {{0.5f, 1}, {120, -40}, {200, 76}}, palette::green, "STAY", "", b.command("QUITNO"), 38, 30));
    buildPromoArea(b, "QuitAds", &panel, {0.5f, 1}, {0, -40}, b.manager.quitAds);
}

} // namespace content::menu
