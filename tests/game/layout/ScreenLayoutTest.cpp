// Every screen of the menu and of play, at the phone sizes we fit (4:3 to
// 21:9 landscape): each shown control is on screen, big enough for a
// finger, clear of its neighbours and not covered (see LayoutCheck.h).
// Upright, the game shows the turn-your-phone card over a paused game.

#include "game/frontend/MenuFixture.h"
#include "game/layout/LayoutCheck.h"
#include "game/levels/GameplaySceneFixture.h"
#include "support/Fingers.h"
#include "drive/FollowCamera.h"

#include "engine/render/Camera.h"
#include "game/menu/MainManager.h"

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

// Where the car in the showroom lies on the screen, in reference units: the
// corners of a box the size of a car around its model, seen through the
// car-selection camera.
engine::Rect carOnScreen(const engine::SceneObject& model, const engine::SceneObject& cameraObject) {
    const auto& cam = *cameraObject.get<engine::Camera>();
    const glm::quat toCamera = glm::inverse(cameraObject.transform().rotation());
    const glm::vec3 eye = cameraObject.transform().position();
    const engine::Rect screen = engine::Ui::screen();
    const float aspect = screen.w / screen.h;
    const float t = std::tan(glm::radians(cam.fieldOfView) / 2);
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (float x : {-0.95f, 0.95f})
        for (float y : {0.2f, 1.5f})
            for (float z : {-2.1f, 2.1f}) {
                const glm::vec3 world = model.transform().position() + model.transform().rotation() * glm::vec3(x, y, z);
                const glm::vec3 q = toCamera * (world - eye);
                const float sx = (q.x / q.z / (t * aspect) * 0.5f + 0.5f) * screen.w;
                const float sy = (0.5f - q.y / q.z / t * 0.5f) * screen.h;
                x0 = std::min(x0, sx), x1 = std::max(x1, sx), y0 = std::min(y0, sy), y1 = std::max(y1, sy);
            }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool overlap(const engine::Rect& a, const engine::Rect& b) {
    return std::min(a.x + a.w, b.x + b.w) > std::max(a.x, b.x) && std::min(a.y + a.h, b.y + b.h) > std::max(a.y, b.y);
}

// The browse arrows lie beside the car, not over it, whichever way the
// turntable has turned it.
TEST_P(MenuLayout, TheBrowseArrowsLieBesideTheCar) {
    tap("MainMenu/Play");
    tap("CarSelection/Next");
    for (int second = 0; second < 6; ++second) {
        fingers.frames(60);
        const engine::SceneObject& model = *menu().playerCars[1]; // the one Next showed
        ASSERT_TRUE(model.activeInHierarchy());
        const engine::Rect car = carOnScreen(model, *menu().Car_sel_cam);
        for (const char* arrow : {"CarSelection/Previous", "CarSelection/Next"}) {
            const engine::Rect r = engine::Ui::rectOf(object(arrow));
            EXPECT_FALSE(overlap(r, car)) << arrow << " at " << r.x << "," << r.y << " " << r.w << "x" << r.h << " lies over the car at "
                                          << car.x << "," << car.y << " " << car.w << "x" << car.h << ", " << second << " s in";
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
