// The mode panel: four mode cards, lock marks over the closed ones and a
// glow on the mode most lately opened.

#include "content/menu/MenuBuild.h"
#include "content/ui/FitWidth.h"
#include "content/menu/MenuButton.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menu/MainManager.h"

namespace content::menu {

using namespace content::ui;

namespace {

// Builds one mode's slot with the glow and the card as siblings, and stores the glow in the
// manager's field passed as effect. It returns the slot rather than the card, so that lockMarks
// can lay its marks over the card instead of inside the button.
engine::SceneObject& modeCard(MenuBuild& b, engine::SceneObject& row, const std::string& name, float x,
                              const std::string& title, const std::string& line, const std::string& range,
                              engine::Color colour, const std::string& command, const std::string& symbol,
                              engine::Ref<engine::SceneObject>& effect) {
    engine::Scene& s = b.scene;
    // The slot has the card's size. The glow is 22 larger each way, so a rim of 11 shows on every
    // side, and it must be created before the card because later siblings are drawn on top.
    auto& slot = group(s, name, &row, {{0.5f, 0.5f}, {x, 0}, {250, 330}});
    // The glow sits behind the card.
    auto& glow = card(s, "Glow", &slot, {{0.5f, 0.5f}, {0, 0}, {272, 352}}, {colour.r, colour.g, colour.b, 0.9f}, 34);
    pulse(glow, 0.98f, 1.04f, 0.35f, 1.0f, 0.7f);
    // Starts hidden; the reference stored in effect is how the manager reaches it.
    glow.setActive(false);
    effect = glow;

    // Caption and symbol stay empty because the badge and the three labels below, all children of
    // the button, take their place.
    auto& c = button(s, "Card", &slot, {{0.5f, 0.5f}, {0, 0}, {250, 330}}, palette::card, "", "", b.command(command), 26);
    c.get<engine::Image>()->outline = colour;
    auto& badge = card(s, "Badge", &c, {{0.5f, 0}, {0, 28}, {120, 120}}, colour, 60);
    picture(s, "Picture", &badge, {{0.5f, 0.5f}, {0, 0}, {72, 72}}, symbol);
    label(s, "Name", &c, {{0.5f, 0}, {0, 172}, {244, 44}}, title, 28, palette::white, true);
    label(s, "Line", &c, {{0.5f, 0}, {0, 214}, {230, 52}}, line, 18, palette::muted);
    // Hung from the bottom edge, it begins at 330 - 22 - 30 = 278, below the line text that ends
    // at 214 + 52 = 266.
    label(s, "Levels", &c, {{0.5f, 1}, {0, -22}, {230, 30}}, range, 20, palette::gold, true);
    return slot;
}

// Two marks per closed mode: a cover that takes the card's touches, and the
// padlock with the progress that opens it.
void lockMarks(MenuBuild& b, engine::SceneObject& slot, const std::string& opensAt,
               engine::Ref<engine::SceneObject>& cover, engine::Ref<engine::SceneObject>& padlock) {
    engine::Scene& s = b.scene;
    // Exactly the card's size and created after it, so no part of the card is left open to
    // touches. The cover starts shown, unlike the glow.
    auto& c = panel(s, "LockCover", &slot, {{0.5f, 0.5f}, {0, 0}, {250, 330}}, palette::lockShade, 26);
    label(s, "Opens", &c, {{0.5f, 1}, {0, -60}, {230, 56}}, opensAt, 20, palette::white, true);
    cover = c;
    // A sibling of the cover, not its child: hiding the cover leaves the padlock on screen, still
    // taking touches over the middle of the card. Each therefore has its own field in the manager.
    auto& lock = picture(s, "Lock", &slot, {{0.5f, 0.5f}, {0, -30}, {96, 96}}, "lock", palette::gold);
    lock.raycastTarget = true;
    padlock = lock.object();
}

} // namespace

void buildModePanel(MenuBuild& b) {
    engine::Scene& s = b.scene;
    // Refers to the manager itself, so the free drive button's [&m] capture stays valid after this
    // function returns.
    game::MainManager& m = b.manager;
    auto& panel = fill(s, "ModePanel", &b.canvas);
    panel.add<engine::Image>().color = palette::night;
    panel.setActive(false);
    m.modePanel = panel;

    label(s, "Title", &panel, {{0.5f, 0}, {0, 52}, {600, 56}}, "SELECT MODE", 42, palette::white, true);
    asBack(roundButton(s, "Back", &panel, {{0, 0}, {24, 22}, {68, 68}}, palette::cardLight, "arrow-left",
                b.command("modeBack")));

    // The outer cards are centred at 420 and their glows reach 136 further, to 556 on each side.
    // That makes 1112, which fits the width of 1120; the height is that of a glow.
    auto& row = group(s, "Modes", &panel, {{0.5f, 0.5f}, {0, 10}, {1120, 352}});
    auto& fitRow = row.add<FitWidth>();
    fitRow.width = 1120;
    fitRow.reserve = 40;
    const LevelBands& n = b.bands;
    // The last level is inclusive: range(21, 20) gives "LEVELS 21-40".
    auto range = [](int first, int count) {
        return "LEVELS " + std::to_string(first) + "-" + std::to_string(first + count - 1);
    };
    // The returned slot is dropped because Classic gets no lock marks. Mind the glow fields: this
    // card fills career_mode_effectimg, while classic_mode_effectimg belongs to the Modern card.
    modeCard(b, row, "Classic", -420, "CLASSIC", "Learn the ropes between the lines",
                             range(1, n.classic), palette::green, "Classic", "play", m.career_mode_effectimg);
    // Each glow marks the mode that the player's progress opened last.
    auto& modern = modeCard(b, row, "Modern", -140, "MODERN", "Tight city bays and gates",
                            range(n.classic + 1, n.modern), palette::blue, "Modern", "camera",
                            m.classic_mode_effectimg);
    auto& hurdles = modeCard(b, row, "ConeHurdles", 140, "CONE HURDLES", "Weave through the cones",
                             range(n.classic + n.modern + 1, n.coneHurdles), palette::orange, "Cone_hurdle_Mode",
                             "arrow-up", m.Hurdles_mode_effectim);
    // With the default bands this starts at 20 + 20 + 35 + 1 = 76; its end grows with the shipped
    // levels.
    auto& challenge = modeCard(b, row, "Challenge", 420, "CHALLENGE", "Only the best park here",
                               range(n.classic + n.modern + n.coneHurdles + 1, n.challenge), palette::purple,
                               "challangeMode", "star", m.challangeMode_effectImg);

    // These texts are fixed, while the ranges on the cards come from the bands. They agree because
    // only the Challenge count varies; changing another band means changing them too.
    lockMarks(b, modern, "Finish level 20 to open", m.Modern_ModeLock, m.ModernLock);
    lockMarks(b, hurdles, "Finish level 40 to open", m.Cone_hurdleModeLock, m.ExtremeLock);
    lockMarks(b, challenge, "Finish level 75 to open", m.challangeModeLock, m.ChallengeLock);

    // Free drive: a mode card then opens its lot with no goal and no hits.
    auto& free = button(s, "FreeDrive", &panel, {{1, 0}, {-24, 100}, {270, 90}}, palette::cardLight, "", "",
                        [&m] { m.toggleFreeDrive(); }, 45);
    // Caption and state are separate labels so that the state can change alone. In the height of
    // 90 the caption spans 12 to 42 and the state 50 to 78.
    label(s, "Caption", &free, {{0.5f, 0}, {0, 12}, {250, 30}}, "FREE DRIVE", 24, palette::white, true);
    m.freeDriveTxt = label(s, "State", &free, {{0.5f, 1}, {0, -12}, {250, 28}}, "OFF", 20, palette::muted, true);

    buildPromoArea(b, "ModeAds", &panel, {0.5f, 1}, {0, -28}, m.modeAds);
}

} // namespace content::menu
