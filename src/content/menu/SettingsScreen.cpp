// The settings panel and the quit prompt.

#include "content/menu/MenuBuild.h"
#include "content/menu/MenuButton.h"
#include "engine/anim/ValueAnimation.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menu/MainManager.h"

namespace content::menu {

using namespace content::ui;

namespace {

// One switch: the "on" button shows while the sound is off (its picture
// struck through) and turns it on; the "off" button the other way round.
void soundSwitch(MenuBuild& b, engine::SceneObject& row, const std::string& what, const std::string& symbol,
                 const std::string& onCommand, const std::string& offCommand,
                 engine::Ref<engine::SceneObject>& onBtn, engine::Ref<engine::SceneObject>& offBtn) {
    engine::Scene& s = b.scene;
    auto& l = label(b.scene, what + "Label", &row, {{0, 0.5f}, {0, 0}, {200, 50}}, what, 28, palette::white, true);
    l.align = engine::TextAlign::Left;
    auto& on = button(s, what + "On", &row, {{1, 0.5f}, {0, 0}, {170, 60}}, palette::cardLight, "OFF",
                      symbol + "-off", b.command(onCommand), 30, 24);
    auto& off = button(s, what + "Off", &row, {{1, 0.5f}, {0, 0}, {170, 60}}, palette::green, "ON", symbol,
                       b.command(offCommand), 30, 24);
    onBtn = on;
    offBtn = off;
}

// One controller scheme: its picture (tinted when chosen), its name and the
// radio mark in the corner.
void schemeCard(MenuBuild& b, engine::SceneObject& row, const std::string& name, float x, const std::string& caption,
                const std::string& command, engine::Ref<engine::Image>& icon,
                engine::Ref<engine::SceneObject>& radio, bool phone) {
    engine::Scene& s = b.scene;
    auto& c = button(s, name, &row, {{0.5f, 0.5f}, {x, 0}, {170, 150}}, palette::cardLight, "", "",
                     b.command(command), 20);
    if (phone) {
        // A phone held sideways, tipped: the tilt scheme.
        auto& p = card(s, "Icon", &c, {{0.5f, 0.5f}, {0, -18}, {92, 54}}, palette::white, 10);
        icon = p.get<engine::Image>();
        card(s, "Screen", &p, {{0.5f, 0.5f}, {0, 0}, {72, 40}}, {0.1f, 0.13f, 0.2f, 1}, 4);
    } else {
        icon = picture(s, "Icon", &c, {{0.5f, 0.5f}, {0, -18}, {80, 80}}, command == "STEERING" ? "wheel" : "pedal");
    }
    label(s, "Caption", &c, {{0.5f, 1}, {0, -12}, {160, 30}}, caption, 20, palette::white, true);
    auto& mark = card(s, "Radio", &c, {{1, 0}, {-8, 8}, {34, 34}}, palette::green, 17);
    picture(s, "Check", &mark, {{0.5f, 0.5f}, {0, 0}, {26, 26}}, "check");
    mark.setActive(false);
    radio = mark;
}

} // namespace

void buildSettingsPanel(MenuBuild& b) {
    engine::Scene& s = b.scene;
    game::MainManager& m = b.manager;
    auto& panel = shade(s, "SettingsPanel", &b.canvas);
    panel.setActive(false);
    m.settingPanel = panel;

    auto& c = card(s, "Card", &panel, {{0.5f, 0.5f}, {0, 0}, {760, 600}}, palette::card, 30);
    label(s, "Title", &c, {{0.5f, 0}, {0, 40}, {400, 50}}, "SETTINGS", 40, palette::white, true);
    asBack(roundButton(s, "Close", &c, {{1, 0}, {-20, 20}, {60, 60}}, palette::red, "close", b.command("SETTINGSCLOSE")));

    auto& music = group(s, "Music", &c, {{0.5f, 0}, {0, 112}, {620, 64}});
    soundSwitch(b, music, "Music", "music", "SOUNDON", "SOUNDOFF", m.musicOnBtn, m.musicOffBtn);
    auto& sfx = group(s, "Effects", &c, {{0.5f, 0}, {0, 208}, {620, 64}});
    soundSwitch(b, sfx, "Effects", "sfx", "SFXON", "SFXOFF", m.sfxOnBtn, m.sfxOffBtn);

    auto& controlsTitle = label(s, "ControlsTitle", &c, {{0, 0}, {70, 284}, {300, 40}}, "Controls", 28,
                                palette::white, true);
    controlsTitle.align = engine::TextAlign::Left;
    auto& schemes = group(s, "Schemes", &c, {{0.5f, 0}, {0, 326}, {620, 150}});
    schemeCard(b, schemes, "Buttons", -200, "BUTTONS", "BUTTONS", m.btnImg, m.btnRadio, false);
    schemeCard(b, schemes, "Steering", 0, "STEERING", "STEERING", m.steeringImg, m.steeringRadio, false);
    schemeCard(b, schemes, "Tilt", 200, "TILT", "TILT", m.tiltImg, m.tiltRadio, true);

    auto& links = group(s, "Links", &c, {{0.5f, 1}, {0, -26}, {660, 56}});
    button(s, "RightDrive", &links, {{0, 0.5f}, {0, 0}, {240, 56}}, palette::blue, "RIGHT-HAND DRIVE", "",
           b.command("RIGHTDRIVE"), 28, 20);
    button(s, "Privacy", &links, {{0.5f, 0.5f}, {48, 0}, {190, 56}}, palette::cardLight, "PRIVACY", "",
           b.command("PRIVACY"), 28, 20);
    button(s, "MoreGames", &links, {{1, 0.5f}, {0, 0}, {170, 56}}, palette::cardLight, "MORE GAMES", "",
           b.command("MORE"), 28, 20);

    // Shown by "RIGHTDRIVE" for 2.5 s.
    auto& note = card(s, "Notification", &c, {{0.5f, 1}, {0, -98}, {560, 50}}, palette::night, 25);
    note.get<engine::Image>()->outline = palette::orange;
    label(s, "Text", &note, {{0.5f, 0.5f}, {0, 0}, {540, 46}}, "Right-hand drive is on its way in an update!", 22);
    popIn(note, 0.3f);
    note.setActive(false);
    m.notification = note;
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
    asBack(button(s, "No", &c, {{0.5f, 1}, {120, -40}, {200, 76}}, palette::green, "STAY", "", b.command("QUITNO"), 38, 30));
    buildPromoArea(b, "QuitAds", &panel, {0.5f, 1}, {0, -40}, b.manager.quitAds);
}

} // namespace content::menu
