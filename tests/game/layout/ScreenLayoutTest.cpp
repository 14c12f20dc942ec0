// Every screen of the menu and of play, at the phone sizes we fit (4:3 to
// 21:9 landscape): each shown control is on screen, big enough for a
// finger, clear of its neighbours and not covered (see LayoutCheck.h).
// Upright, the game shows the turn-your-phone card over a paused game.

#include "game/frontend/MenuFixture.h"
#include "game/layout/LayoutCheck.h"
#include "game/layout/OnScreen.h"
#include "game/levels/GameplaySceneFixture.h"
#include "support/Fingers.h"
#include "drive/FollowCamera.h"

#include "content/menu/MenuScene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "sdk/device/FakeDevice.h"
#include "game/ads/Ads_Manager.h"

#include <cmath>
#include <sstream>

#include "engine/render/Camera.h"
#include "game/menu/MainManager.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace layouttest {
namespace {

// Test names in gtest may hold just letters, digits and underscores, and must differ within a
// suite. So 844 by 390 becomes "844x390", and no size may stand twice in phoneSizes().
std::string sizeName(const testing::TestParamInfo<Size>& info) {
    return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
}

// Walks the menu at one screen size. The base fixture comes up first, then the saved values and
// the size are set, and openMenu() comes last so that the menu opens with both in place.
class MenuLayout : public frontendtest::MenuFixture, public testing::WithParamInterface<Size> {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        store.writeInt("GAMESTART", 1);
        store.writeInt("Car0", 1);
        store.writeInt("LevelPlayed", 30);
        engine::Ui::setScreenPixels(GetParam().w, GetParam().h);
        openMenu();
    }
    void TearDown() override {
        // The size is held by engine::Ui and not by the fixture, so without the reset it would
        // outlive this test.
        engine::Ui::reset();
        MenuFixture::TearDown();
    }
    // Uses EXPECT, so a faulty screen is reported with its whole list of faults and the walk still
    // goes on to the next one.
    void expectFine(const std::string& screen) {
        // problems() measures the rectangles as they stand at that moment, so a panel still
        // growing would be measured too small.
        fingers.frames(30); // pop-ins settle
        const auto found = problems(GetParam());
        EXPECT_TRUE(found.empty()) << screen << ":\n" << join(found);
    }
    // Stricter than shownControls(), which also accepts a child of the control at its centre: here
    // the hit must be the object itself. A failed ASSERT leaves this helper but not the test, so
    // later failures may just follow from the first tap that missed.
    void tap(const char* path) {
        SCOPED_TRACE(path);
        engine::SceneObject& o = object(path);
        ASSERT_EQ(engine::Ui::hitTest(engine::Ui::rectOf(o).centre()), &o) << path << " cannot be tapped";
        fingers.tap(o);
    }
    testsupport::Fingers fingers{*clock};
};

TEST_P(MenuLayout, EveryMenuScreenFitsAndEveryControlCanBeTapped) {
    expectFine("main menu");
    tap("MainMenu/Buttons/Settings");
    expectFine("settings");
    tap("SettingsPanel/Card/Close");
    tap("MainMenu/Awards");
    expectFine("achievements");
    tap("Achievements/NextPage");
    expectFine("achievements, a middle page");
    tap("Achievements/Back");
    tap("MainMenu/Buttons/Quit");
    expectFine("quit");
    tap("QuitPanel/Card/No");
    tap("MainMenu/Play");
    expectFine("car selection");
    tap("CarSelection/LookOpen");
    expectFine("car selection, paint and wheels");
    tap("CarSelection/LookDone");
    tap("CarSelection/Next");
    expectFine("car selection, a car to buy");
    tap("CarSelection/Previous");
    tap("CarSelection/Select");
    expectFine("modes");
    tap("ModePanel/Modes/Modern/Card");
    expectFine("level selection");
    tap("LevelSelection/Back");
    tap("ModePanel/Back");
    tap("CarSelection/Back");
    EXPECT_TRUE(shown(menu().mainMenu));
}

// The browse arrows and the car's stats card lie beside the car, not over
// it, whichever way the turntable has turned it (a whole turn is 16 s).
TEST_P(MenuLayout, TheBrowseArrowsAndTheStatsCardLieBesideTheCar) {
    tap("MainMenu/Play");
    const int cars = menu().playerCars.count();
    for (int shown = 1; shown < cars; ++shown) {
        tap("CarSelection/Next");
        const engine::SceneObject& model = *menu().playerCars[shown];
        ASSERT_TRUE(model.activeInHierarchy()) << "car " << shown;
        const std::string stats = "CarSelection/Specs/Stats" + std::to_string(shown);
        for (int second = 0; second < 16; second += 2) {
            fingers.frames(120);
            const engine::Rect car = meshesOnScreen(model, *menu().Car_sel_cam);
            for (const std::string& beside : {std::string("CarSelection/Previous"), std::string("CarSelection/Next"), stats}) {
                const engine::SceneObject& o = object(beside.c_str());
                if (!o.activeInHierarchy()) continue; // Next on the last car
                const engine::Rect r = engine::Ui::rectOf(o);
                EXPECT_FALSE(overlap(r, car)) << beside << " at " << r.x << "," << r.y << " " << r.w << "x" << r.h
                                              << " lies over car " << shown << " at " << car.x << "," << car.y << " "
                                              << car.w << "x" << car.h << ", " << second << " s in";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, MenuLayout, testing::ValuesIn(phoneSizes()), sizeName);

// The first menu of a new day: the daily card over the menu, its button in
// reach, and the menu's own controls back once it is collected.
class DailyCardLayout : public MenuLayout {
protected:
    void SetUp() override {
        frontendtest::MenuFixture::SetUp();
        store.writeInt("GAMESTART", 1);
        store.writeInt("Car0", 1);
        store.writeInt("DailyLastDay", kToday - 1);
        engine::Ui::setScreenPixels(GetParam().w, GetParam().h);
        openMenu();
    }
};

TEST_P(DailyCardLayout, TheDailyCardFitsAndItsButtonCanBeTapped) {
    expectFine("daily card");
    EXPECT_NE(engine::Ui::hitTest(engine::Ui::rectOf(object("MainMenu/Play")).centre()), &object("MainMenu/Play"));
    tap("DailyCard/Card/Collect");
    EXPECT_EQ(store.readInt("Coins"), 50);
    expectFine("main menu after the daily card");
    tap("MainMenu/Play");
}
INSTANTIATE_TEST_SUITE_P(PhoneSizes, DailyCardLayout, testing::ValuesIn(phoneSizes()), sizeName);

class PlayLayout : public testsupport::GameplaySceneFixture, public testing::WithParamInterface<Size> {
protected:
    void SetUp() override {
        GameplaySceneFixture::SetUp();
        engine::Ui::setScreenPixels(GetParam().w, GetParam().h);
    }
    void TearDown() override {
        engine::Ui::reset();
        GameplaySceneFixture::TearDown();
    }
    void expectFine(const std::string& screen) {
        fingers.frames(30);
        const auto found = problems(GetParam(), {"Accelerator", "Brake", "GearSlider"});
        EXPECT_TRUE(found.empty()) << screen << ":\n" << join(found);
    }
    void tap(const char* path) {
        SCOPED_TRACE(path);
        engine::SceneObject* o = scene().find(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_EQ(engine::Ui::hitTest(engine::Ui::rectOf(*o).centre()), o) << path << " cannot be tapped";
        fingers.tap(*o);
    }
    testsupport::Fingers fingers{*clock};
    sdk::FakeDevice device;
};

TEST_P(PlayLayout, TheDrivingScreenOfEverySchemeFits) {
    for (int scheme : {0, 1, 2}) {
        SCOPED_TRACE(scheme);
        // Stored before play(), so that the level starts with this scheme.
        store.writeInt("CONTROLS", scheme);
        play(6);
        fingers.frames(5);
        expectFine("driving, scheme " + std::to_string(scheme));
    }
}

// On the default follow camera the car's rear is in view: the gear panel
// stands clear of the car (the slider's bottom-row place lay over it on
// 16:9 and 4:3), and the reverse lesson's hand still points at the slider
// wherever the panel stands.
TEST_P(PlayLayout, TheGearPanelLeavesTheCarInViewAndTheReverseHandOnIt) {
    play(9); // opens with the reverse hint shown
    fingers.frames(30);
    const engine::Rect car = meshesOnScreen(*gm().Player, *gm().completeCam);
    const engine::Rect screen = engine::Ui::screen();
    ASSERT_TRUE(inside(screen, car)) << "the car at " << car.x << "," << car.y << " " << car.w << "x" << car.h;
    const engine::Rect panel = engine::Ui::rectOf(*scene().find("Canvas/Hud/Controls/GearPanel"));
    EXPECT_FALSE(overlap(panel, car)) << "the gear panel at " << panel.x << "," << panel.y << " " << panel.w << "x"
                                      << panel.h << " lies over the car at " << car.x << "," << car.y << " " << car.w
                                      << "x" << car.h;
    const engine::SceneObject& hand = *gm().hands[3];
    ASSERT_TRUE(hand.activeInHierarchy());
    const engine::Rect h = engine::Ui::rectOf(hand);
    EXPECT_TRUE(overlap(h, panel)) << "the reverse hand at " << h.x << "," << h.y << " is away from the slider";
    EXPECT_FALSE(overlap(h, car)) << "the reverse hand lies over the car";
}

// What the settings card shows, relative to the card: each shown element's
// path, rectangle, text and picture, less the bottom row's part that each
// scene fills with its own (the menu's links, play's promotion tile).
std::vector<std::string> settingsLook(engine::Scene& scene) {
    const engine::SceneObject* card = scene.find("SettingsPanel/Card");
    if (!card || !card->activeInHierarchy()) return {"no settings card shown"};
    const engine::Rect c = engine::Ui::rectOf(*card);
    const engine::SceneObject* extras = scene.find("SettingsPanel/Card/Links/Extras");
    std::vector<std::string> out;
    for (const auto& e : engine::Ui::shownElements()) {
        if (e.object != card && !isAncestor(card, e.object)) continue;
        if (extras && (e.object == extras || isAncestor(extras, e.object))) continue;
        std::ostringstream line;
        line << e.object->path().substr(card->path().size()) << " " << std::lround(e.rect.x - c.x) << ","
             << std::lround(e.rect.y - c.y) << " " << std::lround(e.rect.w) << "x" << std::lround(e.rect.h);
        if (auto* t = e.object->get<engine::Text>()) line << " \"" << t->text << "\"";
        if (auto* i = e.object->get<engine::Image>(); i && !i->symbol.empty()) line << " [" << i->symbol << "]";
        out.push_back(line.str());
    }
    return out;
}

// The settings opened from the pause panel are the menu's: the same card,
// words and pictures in the same places; and the promotion tile beside
// RIGHT-HAND DRIVE keeps a finger's gap from every control of the card.
TEST_P(PlayLayout, SettingsInPlayLookAndReadAsTheMenusAndTheirPromotionKeepsClear) {
    play(6);
    fingers.frames(5);
    tap("Canvas/Hud/PauseBtn");
    fingers.frames(30); // the pause card pops in
    tap("PausePanel/Card/Settings");
    fingers.frames(30);
    const std::vector<std::string> inPlay = settingsLook(scene());
    const engine::SceneObject& promotion = *gm().customAdsPanelSetting;
    ASSERT_TRUE(promotion.activeInHierarchy());
    const engine::Rect tile = engine::Ui::rectOf(promotion);
    const float gap = kMinPedalGapDp * dpUnits(GetParam());
    const engine::Rect near{tile.x - gap, tile.y - gap, tile.w + 2 * gap, tile.h + 2 * gap};
    for (const Control& c : shownControls()) {
        if (c.object == &promotion || isAncestor(&promotion, c.object)) continue;
        EXPECT_FALSE(overlap(near, c.touch)) << c.object->path() << " lies within " << gap << " of the promotion tile at "
                                             << tile.x << "," << tile.y << " " << tile.w << "x" << tile.h;
    }

    // Out through the pause panel's MENU, as a player leaves.
    platform::Services::setDevice(&device);
    engine->scenes().registerScene(1, "menu", [](engine::Scene& s) {
        // The music keeper and the ad manager the boot scene would have left.
        s.create("Ads").add<game::Ads_Manager>();
        auto& keeper = s.create("MusicKeeper");
        auto& music = keeper.add<engine::AudioSource>();
        music.clip = "music";
        music.music = true;
        keeper.add<game::Sound>().audio = keeper;
        content::buildMenuScene(s);
    });
    tap("SettingsPanel/Card/Close");
    tap("PausePanel/Card/Menu");
    fingers.frames(30);
    tap("MainMenu/Buttons/Settings");
    fingers.frames(30);
    const std::vector<std::string> inMenu = settingsLook(scene());
    std::string onlyInPlay, onlyInMenu;
    for (const auto& l : inPlay)
        if (std::find(inMenu.begin(), inMenu.end(), l) == inMenu.end()) onlyInPlay += "  " + l + "\n";
    for (const auto& l : inMenu)
        if (std::find(inPlay.begin(), inPlay.end(), l) == inPlay.end()) onlyInMenu += "  " + l + "\n";
    EXPECT_TRUE(onlyInPlay.empty() && onlyInMenu.empty()) << "in play only:\n" << onlyInPlay << "in the menu only:\n" << onlyInMenu;
    EXPECT_EQ(inPlay.size(), inMenu.size());
}

TEST_P(PlayLayout, ThePanelsOfPlayFit) {
    play(21); // opens with the intro flight and its skip button
    expectFine("intro flight");
    tap("Canvas/Hud/SkipBtn");
    tap("Canvas/Hud/PauseBtn");
    expectFine("pause");
    tap("PausePanel/Card/Settings");
    expectFine("settings");
    tap("SettingsPanel/Card/Close");
    tap("PausePanel/Card/Resume");
    gm().GpPannels[2]->setActive(true); // as a parked car leaves it
    // Turned off so that it can't count as a cover: shownControls() leaves out, without reporting
    // a fault, controls that lie wholly under a visible one.
    gm().completeDummyPanel->setActive(false);
    expectFine("completion");
    // The level's map beside the card: on the screen and over no control.
    const engine::SceneObject* map = scene().find("CompletePanel/MapCard");
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->activeInHierarchy());
    const engine::Rect m = engine::Ui::rectOf(*map);
    const engine::Rect screen = engine::Ui::screen();
    EXPECT_TRUE(inside(screen, m)) << "the map card at " << m.x << "," << m.y << " " << m.w << "x" << m.h;
    // problems() pairs controls with controls, so the map needs its own check. An overlap needs
    // both spans above zero: a map ending at x = 500 beside a button starting at 500 gives ox = 0
    // and passes.
    for (const Control& c : shownControls()) {
        const float ox = std::min(m.x + m.w, c.touch.x + c.touch.w) - std::max(m.x, c.touch.x);
        const float oy = std::min(m.y + m.h, c.touch.y + c.touch.h) - std::max(m.y, c.touch.y);
        EXPECT_FALSE(ox > 0 && oy > 0) << c.object->path() << " lies under the map";
    }
    // Closed before the failure panel opens, or the two would be measured on top of each other.
    gm().GpPannels[2]->setActive(false);
    gm().GpPannels[1]->setActive(true);
    gm().failDummyPanel->setActive(false);
    expectFine("failure");
}

// The arrow to an unseen bay: on level 3 the bay lies behind the car, so
// the arrow shows, points down (behind) and lies on the screen over no
// control of any scheme, and a touch on it reaches what lies under it.
TEST_P(PlayLayout, TheArrowToTheBayLiesClearOfEveryControlAndTakesNoTouch) {
    for (int scheme : {0, 1, 2}) {
        SCOPED_TRACE(scheme);
        store.writeInt("CONTROLS", scheme);
        play(3);
        fingers.frames(5);
        engine::SceneObject* arrow = scene().find("Canvas/Hud/BayArrow");
        ASSERT_NE(arrow, nullptr);
        ASSERT_TRUE(arrow->activeInHierarchy());
        EXPECT_EQ(arrow->find("Disc/Arrow")->get<engine::Image>()->symbol, "arrow-down");
        const engine::Rect r = engine::Ui::rectOf(*arrow);
        EXPECT_TRUE(inside(engine::Ui::screen(), r)) << "at " << r.x << "," << r.y << " " << r.w << "x" << r.h;
        for (const Control& c : shownControls()) EXPECT_FALSE(overlap(r, c.touch)) << "lies over " << c.object->path();
        for (float fx : {0.2f, 0.5f, 0.8f})
            for (float fy : {0.2f, 0.5f, 0.8f}) {
                const engine::SceneObject* hit = engine::Ui::hitTest({r.x + r.w * fx, r.y + r.h * fy});
                bool ours = false;
                for (const engine::SceneObject* o = hit; o; o = o->parent()) ours = ours || o == arrow;
                EXPECT_FALSE(ours) << "takes a touch: " << hit->path();
            }
    }
}

// The words beside each lesson's hand: on the screen, over no control a
// finger may need while it shows (the skip button of an intro flight too,
// which shares the start with the start hand), and never in a touch's way.
TEST_P(PlayLayout, TheLessonsCaptionsLieClearOfEveryControl) {
    play(6); // no lesson: every control of the buttons scheme shows
    fingers.frames(5);
    gm().skipBtn->setActive(true);
    engine::SceneObject* captions = scene().find("Canvas/Hud/HintCaptions");
    ASSERT_NE(captions, nullptr);
    ASSERT_EQ(static_cast<int>(captions->children().size()), gm().hands.count());
    engine::SceneObject* gearDemo = scene().find("Canvas/Hud/GearDemo");
    ASSERT_NE(gearDemo, nullptr);
    const engine::Rect screen = engine::Ui::screen();
    for (int i = 0; i < gm().hands.count(); ++i) {
        for (int k = 0; k < gm().hands.count(); ++k) gm().hands[k]->setActive(k == i);
        gearDemo->setActive(i == 4); // the parking hand lives on the second slider
        fingers.frames(2);
        const engine::SceneObject& caption = *captions->children()[static_cast<std::size_t>(i)];
        SCOPED_TRACE(caption.name());
        ASSERT_TRUE(caption.activeInHierarchy());
        const engine::Rect r = engine::Ui::rectOf(caption);
        EXPECT_TRUE(inside(screen, r)) << "at " << r.x << "," << r.y << " " << r.w << "x" << r.h;
        const auto controls = shownControls();
        EXPECT_GE(controls.size(), 5u);
        for (const Control& c : controls)
            EXPECT_FALSE(overlap(r, c.touch)) << "lies over " << c.object->path();
        for (float fx : {0.1f, 0.5f, 0.9f})
            for (float fy : {0.2f, 0.5f, 0.8f}) {
                const engine::SceneObject* hit = engine::Ui::hitTest({r.x + r.w * fx, r.y + r.h * fy});
                EXPECT_FALSE(hit == &caption || (hit && isAncestor(&caption, hit)))
                    << "takes a touch at " << fx << "," << fy;
            }
    }
}

// The view button is a control of its own beside the camera button: shown,
// the one a touch at its centre reaches, in the top row, clear of every
// other control's touch area; and a tap on it changes the view.
TEST_P(PlayLayout, TheViewButtonHasAPlaceOfItsOwn) {
    play(6);
    fingers.frames(5);
    const auto controls = shownControls();
    const Control* view = nullptr;
    const Control* camera = nullptr;
    for (const Control& c : controls) {
        if (c.object->name() == "ViewBtn") view = &c;
        if (c.object->name() == "CameraBtn") camera = &c;
    }
    ASSERT_NE(view, nullptr) << "the view button is not a shown, reachable control";
    ASSERT_NE(camera, nullptr);
    EXPECT_NEAR(view->rect.centre().y, camera->rect.centre().y, 0.5f) << "beside the camera button";
    EXPECT_LT(view->rect.x + view->rect.w, camera->rect.x);
    for (const Control& c : controls) {
        if (&c == view) continue;
        const float ox = std::min(view->touch.x + view->touch.w, c.touch.x + c.touch.w) - std::max(view->touch.x, c.touch.x);
        const float oy = std::min(view->touch.y + view->touch.h, c.touch.y + c.touch.h) - std::max(view->touch.y, c.touch.y);
        EXPECT_FALSE(ox > 0.01f && oy > 0.01f) << "the view button's touch area overlaps " << c.object->path();
    }
    auto* follow = gm().completeCam->get<drive::FollowCamera>();
    tap("Canvas/Hud/ViewBtn");
    EXPECT_EQ(follow->view(), drive::FollowCamera::View::TopDown);
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, PlayLayout, testing::ValuesIn(phoneSizes()), sizeName);

} // namespace
} // namespace layouttest

namespace layouttest {
namespace {

// The card has to be in the scene even while it is hidden, because the result of find() is used
// directly.
bool cardShown(engine::Scene& s) { return s.find("TurnPhoneCard")->activeInHierarchy(); }

class UprightMenu : public frontendtest::MenuFixture {
protected:
    void TearDown() override {
        engine::Ui::reset();
        MenuFixture::TearDown();
    }
};

TEST_F(UprightMenu, AnUprightPhoneSeesTheTurnCardOverAStillSilentMenu) {
    store.writeInt("GAMESTART", 1);
    store.writeInt("sound", 1);
    openMenu();
    // Music has to be playing first, or the paused listener below would show nothing about
    // silencing it.
    ASSERT_TRUE(musicPlaying());
    engine::Ui::setScreenPixels(390, 844);
    clock->frames(2);
    EXPECT_TRUE(cardShown(scene()));
    EXPECT_DOUBLE_EQ(engine::Time::timeScale(), 0.0);
    EXPECT_TRUE(engine::AudioListener::paused());
    // Nothing under the card takes a touch.
    const engine::Rect play = engine::Ui::rectOf(object("MainMenu/Play"));
    // The hit must be the card itself at the very spot where Play lies, so the card takes the
    // touch and doesn't just hide the button.
    EXPECT_EQ(engine::Ui::hitTest(play.centre()), scene().find("TurnPhoneCard"));
    // The card's words fit across the upright screen.
    for (const auto& e : engine::Ui::shownElements())
        if (e.object->name() == "Title" || e.object->name() == "Text")
            if (e.object->parent() && e.object->parent()->name() == "Body") {
                // Just the width is checked, and without the half unit of slack that problems()
                // allows.
                EXPECT_GE(e.rect.x, 0.0f) << e.object->path();
                EXPECT_LE(e.rect.x + e.rect.w, engine::Ui::screen().w) << e.object->path();
            }
    engine::Ui::setScreenPixels(844, 390);
    clock->frames(2);
    EXPECT_FALSE(cardShown(scene()));
    EXPECT_DOUBLE_EQ(engine::Time::timeScale(), 1.0);
    EXPECT_FALSE(engine::AudioListener::paused());
}

class UprightPlay : public testsupport::GameplaySceneFixture {
protected:
    void TearDown() override {
        engine::Ui::reset();
        GameplaySceneFixture::TearDown();
    }
};

TEST_F(UprightPlay, TurningThePhoneUprightFreezesTheLevelAndAPauseStaysAPause) {
    play(3);
    clock->frames(3);
    engine::Ui::setScreenPixels(390, 844);
    clock->frames(2);
    EXPECT_TRUE(cardShown(scene()));
    EXPECT_DOUBLE_EQ(engine::Time::timeScale(), 0.0);
    engine::Ui::setScreenPixels(1280, 720);
    clock->frames(2);
    EXPECT_FALSE(cardShown(scene()));
    EXPECT_DOUBLE_EQ(engine::Time::timeScale(), 1.0);

    // The second turn starts from a paused level. Card and pause both hold the time scale at 0, so
    // the difference shows after turning back: a card that simply set it to 1 again would set the
    // paused level going.
    gm().AllGPButtons("pause");
    engine::Ui::setScreenPixels(390, 844);
    clock->frames(2);
    engine::Ui::setScreenPixels(1280, 720);
    clock->frames(2);
    EXPECT_TRUE(gm().isPaused);
    EXPECT_DOUBLE_EQ(engine::Time::timeScale(), 0.0) << "turned back, the paused level waits for resume";
}

} // namespace
} // namespace layouttest
