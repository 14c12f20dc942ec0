// A gamepad in the real gameplay scene, fed through the engine's input layer
// as the window's SDL routing feeds it: the triggers press the shown pedals
// (so the brake lights follow), the stick steers the Bullet car down level 1
// into the bay, X shifts D/R through the gear slider, Start pauses and
// resumes through the buttons on screen, and the pad shakes on a counted hit
// and on parking only while effects are on.

#include "drive/Car.h"
#include "drive/PedalControl.h"
#include "engine/input/Input.h"
#include "engine/input/Rumble.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiFocus.h"
#include "engine/ui/UiRect.h"
#include "game/levels/GameplaySceneFixture.h"
#include "game/car/BrakeLights.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

using engine::Input;
using engine::PadAxis;
using engine::PadButton;

class PadDriving : public testsupport::GameplaySceneFixture {
protected:
    void SetUp() override {
        GameplaySceneFixture::SetUp();
        Input::reset();
        engine::UiFocus::reset();
        engine::Rumble::setSink([this](float strength, double seconds) { rumbles.push_back({strength, seconds}); });
    }
    void TearDown() override {
        engine::Rumble::setSink({});
        Input::reset();
        engine::UiFocus::reset();
        GameplaySceneFixture::TearDown();
    }
    // Presses a pad button for one frame and lets it go on the next.
    void tap(PadButton b) {
        Input::setPadButton(b, true);
        clock->frames(1);
        Input::setPadButton(b, false);
        clock->frames(1);
    }
    drive::Car& car() { return *gm().Player->get<drive::Car>(); }
    drive::PedalControl& pedal(const char* set, const char* name) {
        return *scene().find(std::string("Canvas/Hud/Controls/") + set + "/" + name)->get<drive::PedalControl>();
    }

    struct Shake {
        float strength;
        double seconds;
    };
    std::vector<Shake> rumbles;
};

TEST_F(PadDriving, TheStickAndTriggersDriveLevelOneIntoTheBay) {
    play(1);
    clock->frames(3);
    bool goPressed = false;
    const bool ended = clock->runUntil(
        [&] {
            // A player's hands: keep to the middle of the lane, hold the
            // right trigger up to a walking pace, ease off in front of the
            // bay (level 1's lesson hides the brake).
            const glm::vec3 p = car().object().transform().position();
            const glm::vec3 f = car().object().transform().forward();
            const float speed = car().speedKmh() / 3.6f;
            const float heading = std::atan2(f.x, f.z); // radians off +Z, positive towards +X
            const float steer = std::clamp(-(p.x * 0.35f + heading * 1.8f), -1.0f, 1.0f);
            // Steering to +X is to the right of a car facing +Z.
            Input::setPadAxis(PadAxis::LeftX, steer);
            const float want = p.z > 24 ? 2.0f : 4.5f;
            Input::setPadAxis(PadAxis::RightTrigger, speed < want ? 1.0f : 0.0f);
            Input::setPadAxis(PadAxis::LeftTrigger, speed > want + 0.5f ? 1.0f : 0.0f);
            goPressed = goPressed || pedal("DriveSet", "Accelerator").pressed();
            return game::Complete::COMPLETE || game::Crash::FAIL;
        },
        90.0);
    ASSERT_TRUE(ended) << "the car stood at z " << car().object().transform().position().z;
    EXPECT_TRUE(game::Complete::COMPLETE) << "hits: " << game::Crash::failIndex;
    EXPECT_EQ(game::Crash::failIndex, 0);
    EXPECT_TRUE(goPressed) << "the right trigger presses the accelerator on screen";
    EXPECT_EQ(store.readInt("LevelPlayed"), 1);
    ASSERT_EQ(rumbles.size(), 1u) << "one rumble, for parking";
    EXPECT_GT(rumbles[0].seconds, 0.0);
}

// The completion panel opens with the focus on NEXT, not on DOUBLE COINS
// (a video ad, and the largest button there); the pause panel on RESUME,
// not on its promotion's GET.
TEST_F(PadDriving, PanelsOpenWithTheFocusOnTheirMainActionNeverOnAnAd) {
    play(6, true);
    clock->frames(3);
    tap(PadButton::Start);
    ASSERT_TRUE(gm().GpPannels[0]->activeSelf());
    ASSERT_TRUE(scene().find("PausePanel/Card/Promotion")->activeInHierarchy());
    ASSERT_NE(engine::UiFocus::focused(), nullptr);
    EXPECT_EQ(engine::UiFocus::focused()->name(), "Resume");
    tap(PadButton::Start);
    ASSERT_TRUE(clock->runUntil([] { return game::Complete::COMPLETE || game::Crash::FAIL; }, 60.0))
        << autopilot()->describe();
    ASSERT_TRUE(game::Complete::COMPLETE);
    tap(PadButton::DpadUp); // the pad again, after the autopilot's fingers
    ASSERT_TRUE(clock->runUntil([&] { return !gm().completeDummyPanel->activeSelf(); }, 10.0));
    clock->frames(2);
    ASSERT_TRUE(gm().doubleCoinsBtn->activeInHierarchy());
    ASSERT_NE(engine::UiFocus::focused(), nullptr);
    EXPECT_EQ(engine::UiFocus::focused()->name(), "Next");
}

TEST_F(PadDriving, XShiftsBetweenDriveAndReverseThroughTheGearSlider) {
    // Level 1's lesson hides the gear selector: the pad cannot shift either.
    play(1);
    clock->frames(3);
    tap(PadButton::X);
    EXPECT_EQ(gm().gearSlider->value(), 0);

    play(11);
    clock->frames(3);
    engine::SceneObject* reverseSet = scene().find("Canvas/Hud/Controls/ReverseSet");
    ASSERT_NE(reverseSet, nullptr);
    const struct {
        PadButton button;
        float gear;
        bool reverseShown;
    } steps[] = {{PadButton::X, 1, true}, {PadButton::RightShoulder, 0, false}, {PadButton::LeftShoulder, 1, true},
                 {PadButton::X, 0, false}};
    for (const auto& s : steps) {
        tap(s.button);
        EXPECT_EQ(gm().gearSlider->value(), s.gear);
        EXPECT_EQ(reverseSet->activeSelf(), s.reverseShown);
    }
    // In reverse the right trigger works the reverse pedal, the one shown.
    tap(PadButton::X);
    Input::setPadAxis(PadAxis::RightTrigger, 1.0f);
    clock->frames(2);
    EXPECT_TRUE(pedal("ReverseSet", "Accelerator").pressed());
    EXPECT_FALSE(pedal("DriveSet", "Accelerator").pressed());
    Input::setPadAxis(PadAxis::RightTrigger, 0.0f);
    clock->frames(2);
    EXPECT_FALSE(pedal("ReverseSet", "Accelerator").pressed());
    // The left trigger works the brake shown, and the brake lights with it.
    Input::setPadAxis(PadAxis::LeftTrigger, 0.8f);
    clock->frames(2);
    EXPECT_TRUE(pedal("ReverseSet", "Brake").pressed());
    auto& lights = *scene().find("Canvas/Hud")->get<game::BrakeLights>();
    EXPECT_TRUE(lights.Lights[0]->activeSelf()) << "the brake lamps are lit";
    Input::setPadAxis(PadAxis::LeftTrigger, 0.0f);
    clock->frames(2);
    EXPECT_FALSE(pedal("ReverseSet", "Brake").pressed());
    EXPECT_FALSE(lights.Lights[0]->activeSelf());
}

TEST_F(PadDriving, StartPausesAndResumesAndTheLegendFollowsTheDevice) {
    play(1);
    clock->frames(3);
    engine::SceneObject* legend = scene().find("Canvas/Hud/PadHints");
    ASSERT_NE(legend, nullptr);
    EXPECT_EQ(legend->get<engine::UiRect>()->alpha, 0.0f) << "no pad used yet";

    tap(PadButton::Start);
    EXPECT_TRUE(gm().GpPannels[0]->activeSelf()) << "the pause panel";
    EXPECT_LT(engine::Time::timeScale(), 0.01);
    EXPECT_EQ(legend->get<engine::UiRect>()->alpha, 1.0f);
    ASSERT_NE(engine::UiFocus::focused(), nullptr) << "the panel's first button takes the focus";
    EXPECT_EQ(engine::UiFocus::focused()->name(), "Resume");

    tap(PadButton::Start);
    EXPECT_FALSE(gm().GpPannels[0]->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1.0);

    // A touch brings the touch controls' look back.
    Input::touchDown(0, {5, 700});
    Input::touchUp(0);
    clock->frames(1);
    EXPECT_EQ(legend->get<engine::UiRect>()->alpha, 0.0f);
}

TEST_F(PadDriving, ACountedHitShakesThePadOnlyWithEffectsOn) {
    for (const int sfx : {1, 0}) {
        SCOPED_TRACE(sfx);
        rumbles.clear();
        store.writeInt("sfx", sfx);
        play(1);
        clock->frames(3);
        gm().setHealthImage(0);
        EXPECT_EQ(rumbles.size(), sfx == 1 ? 1u : 0u);
    }
}

} // namespace
