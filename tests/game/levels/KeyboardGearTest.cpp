// The keyboard in the real gameplay scene: the car only ever goes the way
// of the gear the HUD and the slider show. Down held in D brakes (the brake
// lamps light) and, once the car stands, shifts to R through the slider;
// Up held in R does the same into D. A level opened in reverse shows R on
// the slider too.

#include "GameplaySceneFixture.h"
#include "drive/Car.h"
#include "engine/input/Input.h"
#include "engine/ui/Slider.h"
#include "support/Fingers.h"
#include "game/car/BrakeLights.h"

#include <gtest/gtest.h>

namespace {

using engine::Input;
using engine::Key;

class KeyboardGear : public testsupport::GameplaySceneFixture {
protected:
    void TearDown() override {
        Input::reset();
        GameplaySceneFixture::TearDown();
    }
    drive::Car& car() { return *gm().Player->get<drive::Car>(); }
    float gear() { return gm().gearSlider->value(); }
    bool shown(const char* path) {
        engine::SceneObject* o = scene().find(std::string("Canvas/Hud/") + path);
        return o && o->activeInHierarchy();
    }
    bool lampsLit() { return scene().find("Canvas/Hud")->get<game::BrakeLights>()->Lights[0]->activeSelf(); }
    // Runs frames with a key held until the condition holds or time is up,
    // checking on every frame that the car goes the way the HUD shows.
    bool holdUntil(Key k, const std::function<bool()>& done, double seconds) {
        Input::setKey(k, true);
        for (int i = 0; i < seconds * 60; ++i) {
            fingers.frames();
            const float v = car().speedKmh();
            if (shown("GearBadgeD")) EXPECT_GT(v, -0.5f) << "DRIVE shown, yet the car goes backwards";
            if (shown("GearBadgeR")) EXPECT_LT(v, 0.5f) << "REVERSE shown, yet the car goes forwards";
            EXPECT_EQ(shown("GearBadgeR"), gear() == 1) << "the HUD and the slider disagree";
            if (done()) return true;
        }
        return false;
    }
    testsupport::Fingers fingers{*clock};
};

TEST_F(KeyboardGear, AKeyAgainstTheGearBrakesThenShiftsAtAStandstill) {
    struct Case {
        Key go, against;
        float from, to;
    };
    for (const Case& c : {Case{Key::Up, Key::Down, 0, 1}, Case{Key::W, Key::S, 0, 1}}) {
        play(6);
        fingers.frames(3);
        // Up to speed in D.
        ASSERT_TRUE(holdUntil(c.go, [&] { return car().speedKmh() > 12; }, 5));
        Input::setKey(c.go, false);
        // The key against the gear: brakes, with the lamps, still in D.
        Input::setKey(c.against, true);
        fingers.frames(6);
        EXPECT_TRUE(lampsLit());
        EXPECT_EQ(gear(), c.from);
        ASSERT_TRUE(holdUntil(c.against, [&] { return gear() == c.to; }, 6)) << "never shifted at the standstill";
        EXPECT_TRUE(shown("GearBadgeR"));
        EXPECT_EQ(gm().gearSlider->value(), 1.0f);
        // Held on, it now drives the way of the new gear.
        ASSERT_TRUE(holdUntil(c.against, [&] { return car().speedKmh() < -5; }, 4));
        EXPECT_FALSE(lampsLit());
        // And back: Up in R brakes, then shifts to D.
        Input::setKey(c.against, false);
        ASSERT_TRUE(holdUntil(c.go, [&] { return gear() == 0; }, 8));
        ASSERT_TRUE(holdUntil(c.go, [&] { return car().speedKmh() > 5; }, 4));
        EXPECT_TRUE(shown("GearBadgeD"));
        Input::reset();
    }
}

TEST_F(KeyboardGear, WithoutAGearSelectorDownOnlyBrakes) {
    // Level 1's lesson hides the gear selector and the brake: Down drives nowhere.
    play(1);
    fingers.frames(3);
    ASSERT_TRUE(holdUntil(Key::Up, [&] { return car().speedKmh() > 8; }, 5));
    Input::setKey(Key::Up, false);
    EXPECT_FALSE(holdUntil(Key::Down, [&] { return car().speedKmh() < -0.5f || gear() != 0; }, 8));
}

TEST_F(KeyboardGear, TheGoPedalAndAKeyNeverCancel) {
    // The go pedal under a finger with the other way's key held: the key
    // brakes and then shifts, so the car always answers one of them.
    play(6);
    fingers.frames(3);
    engine::SceneObject* pedal = scene().find("Canvas/Hud/Controls/DriveSet/Accelerator");
    fingers.down(1, engine::Ui::rectOf(*pedal).centre());
    ASSERT_TRUE(holdUntil(Key::Down, [&] { return car().speedKmh() < -3; }, 6)) << "car at " << car().speedKmh() << " km/h";
    fingers.up(1, engine::Ui::rectOf(*pedal).centre());
}

TEST_F(KeyboardGear, ALevelOpenedInReverseShowsRevOnTheSlider) {
    // The camera button's view held over a retry opens the next run in reverse.
    play(6);
    fingers.frames(3);
    fingers.tap(*scene().find("Canvas/Hud/CameraBtn"));
    ASSERT_TRUE(game::GameManager::reverse_level);
    play(6);
    fingers.frames(3);
    EXPECT_TRUE(shown("GearBadgeR"));
    EXPECT_EQ(gear(), 1.0f) << "the slider shows the gear the car is in";
    EXPECT_EQ(game::CarControls::instance->R->color, (engine::Color{0, 1, 0, 1}));
    EXPECT_EQ(game::CarControls::instance->D->color, (engine::Color{1, 1, 1, 1}));
    // The pedal shown reverses, and a drag of the slider to D shifts.
    engine::SceneObject* pedal = scene().find("Canvas/Hud/Controls/ReverseSet/Accelerator");
    fingers.down(1, engine::Ui::rectOf(*pedal).centre());
    fingers.frames(60);
    EXPECT_LT(car().speedKmh(), -1.0f);
    fingers.up(1, engine::Ui::rectOf(*pedal).centre());
    EXPECT_TRUE(holdUntil(Key::Up, [&] { return gear() == 0 && car().speedKmh() > 1; }, 8));
}

} // namespace
