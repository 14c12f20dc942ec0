// Every screen of the menu and of play, at the phone sizes we fit (4:3 to
// 21:9 landscape): each shown control is on screen, big enough for a
// finger, clear of its neighbours and not covered (see LayoutCheck.h).
// Upright, the game shows the turn-your-phone card over a paused game.

#include "game/frontend/MenuFixture.h"
#include "game/layout/LayoutCheck.h"
#include "game/layout/OnScreen.h"
#include "game/levels/GameplaySceneFixture.h"
#include "support/Fingers.h"

#include "engine/render/Camera.h"
#include "frontend/MainManager.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace layouttest {
namespace {

std::string sizeName(const testing::TestParamInfo<Size>& info) {
    return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
}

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
        engine::Ui::reset();
        MenuFixture::TearDown();
    }
    void expectFine(const std::string& screen) {
        fingers.frames(30); // pop-ins settle
        const auto found = problems(GetParam());
        EXPECT_TRUE(found.empty()) << screen << ":\n" << join(found);
    }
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
    tap("MainMenu/Buttons/Quit");
    expectFine("quit");
    tap("QuitPanel/Card/No");
    tap("MainMenu/Play");
    expectFine("car selection");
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
};

TEST_P(PlayLayout, TheDrivingScreenOfEverySchemeFits) {
    for (int scheme : {0, 1, 2}) {
        SCOPED_TRACE(scheme);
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
    gm().completeDummyPanel->setActive(false);
    expectFine("completion");
    // The level's map beside the card: on the screen and over no control.
    const engine::SceneObject* map = scene().find("CompletePanel/MapCard");
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->activeInHierarchy());
    const engine::Rect m = engine::Ui::rectOf(*map);
    const engine::Rect screen = engine::Ui::screen();
    EXPECT_TRUE(inside(screen, m)) << "the map card at " << m.x << "," << m.y << " " << m.w << "x" << m.h;
    for (const Control& c : shownControls()) {
        const float ox = std::min(m.x + m.w, c.touch.x + c.touch.w) - std::max(m.x, c.touch.x);
        const float oy = std::min(m.y + m.h, c.touch.y + c.touch.h) - std::max(m.y, c.touch.y);
        EXPECT_FALSE(ox > 0 && oy > 0) << c.object->path() << " lies under the map";
    }
    gm().GpPannels[2]->setActive(false);
    gm().GpPannels[1]->setActive(true);
    gm().failDummyPanel->setActive(false);
    expectFine("failure");
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, PlayLayout, testing::ValuesIn(phoneSizes()), sizeName);

} // namespace
} // namespace layouttest

namespace layouttest {
namespace {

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
    ASSERT_TRUE(musicPlaying());
    engine::Ui::setScreenPixels(390, 844);
    clock->frames(2);
    EXPECT_TRUE(cardShown(scene()));
    EXPECT_DOUBLE_EQ(engine::Time::timeScale(), 0.0);
    EXPECT_TRUE(engine::AudioListener::paused());
    // Nothing under the card takes a touch.
    const engine::Rect play = engine::Ui::rectOf(object("MainMenu/Play"));
    EXPECT_EQ(engine::Ui::hitTest(play.centre()), scene().find("TurnPhoneCard"));
    // The card's words fit across the upright screen.
    for (const auto& e : engine::Ui::shownElements())
        if (e.object->name() == "Title" || e.object->name() == "Text")
            if (e.object->parent() && e.object->parent()->name() == "Body") {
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
