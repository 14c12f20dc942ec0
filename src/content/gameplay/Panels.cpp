// The in-game panels: pause, fail, completion and settings (GpPannels 0..3),
// their covers and notices, the loading screen and the promotion areas.

#include "content/gameplay/CompletionMap.h"
#include "content/gameplay/GameplayButton.h"
#include "content/gameplay/GameplayParts.h"
#include "content/boot/FrontEndSettings.h"
#include "content/ui/PromotedTitles.h"
#include "content/ui/UiKit.h"
#include "content/levels/AssetDirectory.h"
#include "content/levels/LevelMap.h"
#include "content/menu/SettingsCard.h"
#include "engine/anim/ValueAnimation.h"
#include "engine/core/Guard.h"
#include "engine/core/Scene.h"
#include "engine/ui/PadShortcut.h"
#include "engine/ui/Sketch.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/gameplay/DrivenLine.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ModeFinish.h"
#include "sdk/settings/Settings.h"
#include "game/ads/CustomAdsManager.h"

namespace content::gameplay {
namespace {

using namespace content::ui;
using engine::Ref;

// The two halves of a pop-up panel. Root is what gets switched on and off and what screen-wide
// extras hang from; body holds the controls. Both only point at objects created in the scene.
struct Card {
    Obj* root;  // full-screen shade (the panel object)
    Obj* body;  // the rounded card
};

// Nests body in root and the ribbon in body, so switching root hides them together and moving body
// takes the ribbon along. The panel comes back switched off, and controls are added to it while it
// is hidden.
Card card(engine::Scene& s, Obj& canvas, const char* name, const char* title, glm::vec2 size, engine::Color titleColour) {
    auto& root = shade(s, name, &canvas);
    auto& body = panel(s, "Card", &root, {{0.5f, 0.5f}, {0, 10}, size}, palette::card, 32);
    body.get<engine::Image>()->outline = {1, 1, 1, 0.12f};
    // The ribbon takes 0.72 of the card's width, 403.2 units on a 560-wide card, and its negative
    // y lifts it over the card's top edge. The completion panel later looks up "Ribbon/Title" by
    // name, so neither object can be renamed alone.
    auto& ribbon = panel(s, "Ribbon", &body, {{0.5f, 0}, {0, -34}, {size.x * 0.72f, 76}}, titleColour, 38);
    label(s, "Title", &ribbon, {{0.5f, 0.5f}, {0, 0}, {size.x * 0.72f, 76}}, title, 40, palette::white, true);
    root.setActive(false);
    return {&root, &body};
}

// Anchored to the bottom edge of its parent, so a negative y in `at` raises it: the video warning
// stands 40 units up, the right-hand drive one 30. It starts switched off, and the caller keeps
// the returned object to show it.
Obj& notice(engine::Scene& s, Obj& parent, const char* name, const std::string& text, glm::vec2 at) {
    auto& n = panel(s, name, &parent, {{0.5f, 1}, at, {560, 70}}, {0.05f, 0.06f, 0.10f, 0.96f}, 35);
    n.get<engine::Image>()->outline = {1.0f, 0.6f, 0.1f, 0.9f};
    label(s, "Text", &n, {{0.5f, 0.5f}, {0, 0}, {540, 60}}, text, 26, palette::white, true);
    popIn(n, 0.35f, 0.6f);
    n.setActive(false);
    return n;
}

// One promotion panel per promoted title; the rotator shows one at a time.
void promotions(engine::Scene& s, Obj& area, engine::RefList<Obj>& list, Ref<game::CustomAdsManager> ads) {
    for (const PromotedTitle& t : promotedTitles(frontEndSettings())) {
        auto& p = panel(s, t.name, &area, {{0.5f, 0.5f}, {0, 0}, {300, 96}}, t.colour, 20);
        picture(s, "Icon", &p, {{0, 0.5f}, {14, 0}, {60, 60}}, t.symbol).object().get<engine::UiRect>()->pivot = {0, 0.5f};
        // Name and tagline between the icon and the button, which sits at the right.
        label(s, "Name", &p, {{0, 0.32f}, {84, 0}, {136, 30}}, t.name, 22, palette::white, true).align =
            engine::TextAlign::Left;
        label(s, "Tagline", &p, {{0, 0.70f}, {84, 0}, {136, 40}}, t.line, 14, palette::muted).align =
            engine::TextAlign::Left;
        auto open = t.open;
        asAdvert(button(s, "Get", &p, {{1, 0.5f}, {-12, 0}, {70, 40}}, palette::green, "GET", "",
                        [ads, open] { ((*ads).*open)(); }, 17));
        p.setActive(false);
        list.push_back(p);
    }
}

// Beside the completion card, which moves left for it: the level's map with
// the autopilot's line and the player's, and a legend of both. Together
// they are 936 units wide, within the narrowest screen we fit (4:3, 960).
void completionMap(engine::Scene& s, const Card& done, Controller& c) {
    constexpr glm::vec2 kMap{270, 400};
    // Qualified because the card() above hides the one from content::ui, which gives back a single
    // object instead of a Card. It hangs on root, not on body, so moving the completion card aside
    // does not drag the map with it.
    auto& side = content::ui::card(s, "MapCard", done.root, {{0.5f, 0.5f}, {318, 10}, {300, 560}}, palette::card, 32);
    side.get<engine::Image>()->outline = {1, 1, 1, 0.12f};
    label(s, "Title", &side, {{0.5f, 0}, {0, 16}, {280, 36}}, "YOUR LINE", 26, palette::white, true);
    auto& ground = content::ui::card(s, "Map", &side, {{0.5f, 0}, {0, 60}, kMap}, {0.13f, 0.15f, 0.19f, 1}, 20);
    auto& course = group(s, "Course", &ground, {{0.5f, 0.5f}, {0, 0}, kMap}).add<engine::Sketch>();
    // One legend row per line: its colour, then its name and length.
    auto row = [&](const char* name, float y, engine::Color colour) -> engine::Text& {
        auto& r = group(s, name, &side, {{0.5f, 0}, {0, y}, {270, 32}});
        group(s, "Swatch", &r, {{0, 0.5f}, {10, 0}, {34, 12}}).add<engine::Sketch>().set(
            {{{{0.0f, 0.5f}, {1.0f, 0.5f}}, colour, 5.0f}});
        engine::Text& t = label(s, "Length", &r, {{0, 0.5f}, {56, 0}, {210, 30}}, "", 22, colour, true);
        t.align = engine::TextAlign::Left;
        return t;
    };
    // The component goes on the panel's root, outside the two cards it is given, as the map card
    // itself starts switched off.
    auto& map = done.root->add<CompletionMap>();
    // Dereferenced without a check: the controller's object must already carry a DrivenLine when
    // the panels are built.
    map.line = *c.object->get<game::DrivenLine>();
    map.card = *done.body;
    map.mapCard = side;
    map.course = course;
    map.yours = row("Yours", 474, content::kDrivenColour);
    map.autopilots = row("Autopilots", 512, palette::white);
    // The completion card is 620 wide, so moved 158 left it spans -468 to 152. The map card, 300
    // wide around 318, spans 168 to 468, which leaves a gap of 16. A change to either width or to
    // the shift has to be carried through to the others.
    map.cardShift = 158;
    side.setActive(false);
}

} // namespace

void buildPanels(engine::Scene& s, Obj& canvas, Controller& c) {
    game::GameManager& gm = *c.manager;
    Ref<game::GameManager> g(gm);
    auto cmd = [g](const char* command) { return [g, command] { g->AllGPButtons(command); }; };

    // The promotion rotator of this scene, with the store addresses from the settings.
    auto& adsObj = s.create("CustomAds");
    auto& ads = adsObj.add<game::CustomAdsManager>();
    // The copy the boot read: reading the files again would bring back a
    // settings notice the player has already dismissed.
    const sdk::Settings::Promotion& promoted = frontEndSettings().promotion;
    ads.bikeStoreUrl = promoted.bike;
    ads.tankStoreUrl = promoted.tank;
    ads.cycleStoreUrl = promoted.cycle;
    ads.shootingStoreUrl = promoted.shooting;
    Ref<game::CustomAdsManager> adsRef(ads);

    // 0: pause.
    Card pause = card(s, canvas, "PausePanel", "PAUSED", {560, 520}, palette::blue);
    asMainAction(asBack(button(s, "Resume", pause.body, {{0.5f, 0}, {0, 80}, {360, 78}}, palette::green, "RESUME", "play",
           [g] {
               g->AllGPButtons("resume");
               g->disableCustomAds();
           })))
        .add<engine::PadShortcut>(engine::PadButton::Start); // Start again resumes
    button(s, "Retry", pause.body, {{0.5f, 0}, {0, 172}, {360, 78}}, palette::orange, "RETRY", "", cmd("retry"));
    button(s, "Settings", pause.body, {{0.5f, 0}, {-95, 274}, {170, 70}}, palette::cardLight, "", "gear",
           [g] {
               g->AllGPButtons("SETTINGSOPEN");
               g->callCustomAdsSettings();
           });
    button(s, "Menu", pause.body, {{0.5f, 0}, {95, 274}, {170, 70}}, palette::cardLight, "MENU", "", cmd("main"));
    auto& pauseAds = group(s, "Promotion", pause.body, {{0.5f, 1}, {0, -24}, {300, 96}});
    promotions(s, pauseAds, gm.customAds, adsRef);
    gm.customAds[0]->setActive(true);
    gm.customAdsPanel = pauseAds;

    // 1: fail.
    Card fail = card(s, canvas, "FailPanel", "LEVEL FAILED", {560, 420}, palette::red);
    label(s, "Why", fail.body, {{0.5f, 0}, {0, 100}, {480, 40}}, "Three hits - try a gentler line!", 28, palette::muted);
    auto& failButtons = group(s, "Buttons", fail.body, {{0.5f, 1}, {0, -40}, {480, 200}});
    asMainAction(button(s, "Retry", &failButtons, {{0.5f, 0}, {0, 0}, {360, 80}}, palette::orange, "RETRY", "", cmd("retry")));
    button(s, "Menu", &failButtons, {{0.5f, 1}, {0, -10}, {360, 72}}, palette::cardLight, "MENU", "", cmd("main"));
    // The cover keeps the buttons out of reach for the panel's first moments.
    auto& failCover = panel(s, "Cover", &failButtons, {{0.5f, 0.5f}, {0, 0}, {500, 210}}, palette::card, 20);
    gm.failDummyPanel = failCover;

    // 2: completion.
    Card done = card(s, canvas, "CompletePanel", "PARKED!", {620, 560}, palette::green);
    // One star for each of no hits, a time within par and a straight,
    // centred car; the three lines below say which, with what was measured.
    for (int i = 0; i < 3; ++i)
        gm.completeStars.push_back(
            picture(s, "Star" + std::to_string(i + 1), done.body,
                    {{0.5f, 0}, {(i - 1) * 86.0f, i == 1 ? 70.0f : 78.0f}, {i == 1 ? 80.0f : 64.0f, i == 1 ? 80.0f : 64.0f}},
                    "star", palette::gold)
                .object());
    gm.starEarned = palette::gold;
    gm.starMissed = {1, 1, 1, 0.35f};
    auto& perfect = panel(s, "PerfectPark", done.body, {{0.5f, 0}, {224, 90}, {150, 40}}, palette::gold, 20);
    label(s, "Text", &perfect, {{0.5f, 0.5f}, {0, 0}, {146, 34}}, "PERFECT PARK", 19, palette::night, true);
    perfect.setActive(false);
    gm.perfectRibbon = perfect;
    const char* things[3] = {"HITS", "TIME", "PRECISION"};
    const char* lineNames[3] = {"Hits", "Time", "Precision"};
    for (int i = 0; i < 3; ++i) {
        auto& line = group(s, std::string("Score") + lineNames[i], done.body, {{0.5f, 0}, {0, 154.0f + 26.0f * i}, {460, 26}});
        picture(s, "Mark", &line, {{0, 0.5f}, {0, 0}, {24, 24}}, "check", palette::green).object().get<engine::UiRect>()->pivot = {0, 0.5f};
        label(s, "Thing", &line, {{0, 0.5f}, {34, 0}, {140, 26}}, things[i], 19, palette::muted);
        label(s, "Figure", &line, {{0, 0.5f}, {180, 0}, {280, 26}}, "", 21, palette::white);
        gm.scoreLines.push_back(line);
    }
    gm.scoreMet = palette::green;
    gm.scoreMissed = palette::red;
    gm.rewardTxt = label(s, "Reward", done.body, {{0.5f, 0}, {0, 236}, {520, 32}}, "+50 coins", 26, palette::gold, true);
    auto& balance = panel(s, "Balance", done.body, {{0.5f, 0}, {0, 272}, {280, 56}}, palette::cardLight, 28);
    picture(s, "Coin", &balance, {{0, 0.5f}, {12, 0}, {40, 40}}, "coin", palette::gold).object().get<engine::UiRect>()->pivot = {0, 0.5f};
    gm.coinsTxt = label(s, "Coins", &balance, {{0.58f, 0.5f}, {0, 0}, {200, 48}}, "0", 32, palette::white, true);
    auto& doubler = button(s, "DoubleCoins", done.body, {{0.5f, 0}, {0, 338}, {400, 64}}, palette::gold, "DOUBLE COINS", "play",
                           [g] { g->doubleYourCoins(); }, 35);
    doubler.get<engine::Image>()->color = {0.95f, 0.70f, 0.10f, 1};
    asAdvert(doubler); // it shows a video
    gm.doubleCoinsBtn = doubler;
    auto& doneButtons = group(s, "Buttons", done.body, {{0.5f, 1}, {0, -36}, {560, 80}});
    button(s, "Menu", &doneButtons, {{0, 0.5f}, {0, 0}, {160, 72}}, palette::cardLight, "MENU", "", cmd("main"));
    button(s, "Retry", &doneButtons, {{0.5f, 0.5f}, {-10, 0}, {160, 72}}, palette::orange, "RETRY", "", cmd("retry"));
    asMainAction(button(s, "Next", &doneButtons, {{1, 0.5f}, {0, 0}, {200, 80}}, palette::green, "NEXT", "arrow-right", cmd("next")));
    // The end of a mode says so under the title and names the next mode on NEXT.
    auto& modeNote = label(s, "ModeNote", done.body, {{0.5f, 0}, {0, 42}, {580, 28}}, "", 22, palette::gold, true);
    modeNote.object().setActive(false);
    auto& finish = done.root->add<game::ModeFinish>();
    finish.title = *done.body->find("Ribbon/Title")->get<engine::Text>();
    finish.note = modeNote;
    finish.nextCaption = *doneButtons.find("Next/Caption")->get<engine::Text>();
    auto& doneCover = panel(s, "Cover", done.body, {{0.5f, 1}, {0, -20}, {600, 240}}, palette::card, 20);
    gm.completeDummyPanel = doneCover;
    gm.videoWarning = notice(s, *done.root, "VideoWarning", "No video available right now", {0, -40});
    completionMap(s, done, c);

    // 3: settings, the menu's card, with a promotion tile beside RIGHT-HAND DRIVE.
    auto& settingsRoot = shade(s, "SettingsPanel", &canvas);
    settingsRoot.setActive(false);
    const content::menu::SettingsCard settings = content::menu::buildSettingsCard(
        s, settingsRoot,
        [g](const std::string& command) -> std::function<void()> { return [g, command] { g->AllGPButtons(command); }; },
        [g] {
            g->AllGPButtons("SETTINGSCLOSE");
            g->disableCustomAdsSettings();
        });
    settings.giveTo(gm);
    gm.musicOnBtn->setActive(false);
    gm.sfxOnBtn->setActive(false);
    auto& settingAds = group(s, "Promotion", settings.extras, {{1, 0.5f}, {0, 0}, {300, 96}});
    promotions(s, settingAds, gm.customAdsSetting, adsRef);
    settingAds.setActive(false);
    gm.customAdsPanelSetting = settingAds;

    gm.GpPannels = {*pause.root, *fail.root, *done.root, settingsRoot};

    // Over the completion panel when "next" finds no level after this one.
    Card allDone = card(s, canvas, "AllLevelsDonePanel", "ALL DONE!", {600, 380}, palette::gold);
    label(s, "Text", allDone.body, {{0.5f, 0}, {0, 110}, {540, 90}},
          "You have parked in every level of Baypark. Replay any level from the menu.", 28, palette::white, true);
    button(s, "Menu", allDone.body, {{0.5f, 1}, {0, -40}, {300, 88}}, palette::green, "MENU", "", cmd("main"));
    gm.allLevelsDonePanel = *allDone.root;

    // Loading screen, shown while the next scene loads.
    auto& loading = shade(s, "LoadingPanel", &canvas, {0.07f, 0.10f, 0.18f, 1});
    label(s, "Title", &loading, {{0.5f, 0.45f}, {0, 0}, {600, 80}}, "BAYPARK", 72, palette::orange, true);
    label(s, "Text", &loading, {{0.5f, 0.58f}, {0, 0}, {600, 50}}, "Loading...", 34, palette::muted, true);
    // Says so when "next" steps over a level that cannot be played.
    auto& note = label(s, "Note", &loading, {{0.5f, 0.85f}, {0, 0}, {900, 40}}, "", 26, palette::gold, true);
    note.object().setActive(false);
    gm.loadingNote = note;
    auto& spinner = picture(s, "Spinner", &loading, {{0.5f, 0.7f}, {0, 0}, {64, 64}}, "gear", palette::white).object();
    auto& spin = spinner.add<engine::ValueAnimation>();
    spin.duration = 0.6f;
    spin.fromScale = 0.8f;
    spin.toScale = 1.1f;
    spin.loops = -1;
    spin.yoyo = true;
    spin.autoPlay = true;
    loading.setActive(false);
    gm.loadingPanel = loading;
}

} // namespace content::gameplay
