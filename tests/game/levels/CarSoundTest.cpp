// The car heard on the real gameplay scene, played by fingers on the
// on-screen controls through hit testing, on a device that records what it
// is asked to play: the engine rises with the pedal and falls when it is
// let go, each automatic shift ticks, the tyres squeal under hard braking,
// R beeps, hits are as loud as they are hard, and all of it stands still
// with the game and keeps to the effects switch.

#include "GameplaySceneFixture.h"

#include "content/gameplay/CarSound.h"
#include "drive/Car.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TouchReach.h"
#include "engine/ui/Ui.h"
#include "support/Fingers.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using engine::RecordingAudioDevice;
using engine::SceneObject;
using content::gameplay::CarSound;

class CarSoundOnTheScene : public testsupport::GameplaySceneFixture {
protected:
    void SetUp() override {
        GameplaySceneFixture::SetUp();
        engine::AudioSource::setDevice(&speakers);
    }
    void TearDown() override {
        releaseAll();
        GameplaySceneFixture::TearDown();
        engine::AudioSource::setDevice(nullptr);
    }

    SceneObject& at(const std::string& path) {
        SceneObject* o = scene().find("Canvas/" + path);
        if (!o) throw std::runtime_error("no Canvas/" + path);
        return *o;
    }
    // A finger on the control, which must be in reach: a covered or dead
    // control fails here.
    glm::vec2 reach(SceneObject& o) {
        const auto why = engine::TouchReach::atCentre(o);
        EXPECT_TRUE(why.reaches()) << o.path() << " is out of the finger's reach";
        return engine::Ui::rectOf(o).centre();
    }
    void press(int finger, const std::string& path) {
        SceneObject& o = at(path);
        down_[finger] = reach(o);
        fingers.down(finger, *down_[finger]);
    }
    void lift(int finger) {
        if (!down_[finger]) return;
        fingers.up(finger, *down_[finger]);
        down_[finger].reset();
    }
    void releaseAll() {
        for (int f = 0; f < 8; ++f) lift(f);
    }
    void tap(const std::string& path) {
        SceneObject& o = at(path);
        reach(o);
        fingers.tap(o);
    }
    void slide(float value) {
        SceneObject& o = at("Hud/Controls/GearPanel/GearSlider");
        auto* s = o.get<engine::Slider>();
        const glm::vec2 from = engine::Ui::sliderPoint(o, s->value());
        const glm::vec2 to = engine::Ui::sliderPoint(o, value);
        const auto why = engine::TouchReach::at(o, from);
        ASSERT_TRUE(why.reaches()) << why.why();
        fingers.down(7, from);
        fingers.frames();
        for (int i = 1; i <= 6; ++i) {
            fingers.move(7, from + (to - from) * (i / 6.0f));
            fingers.frames();
        }
        fingers.up(7, to);
        fingers.frames(2);
        ASSERT_FLOAT_EQ(s->value(), value);
    }

    // The car's voice playing `clip` now, if any.
    std::optional<RecordingAudioDevice::Playing> voice(const char* clip) {
        const auto all = speakers.playing(clip);
        if (all.empty()) return std::nullopt;
        EXPECT_EQ(all.size(), 1u) << "more than one " << clip;
        return all.front();
    }
    drive::Car& car() { return *gm().Player->get<drive::Car>(); }

    RecordingAudioDevice speakers;
    testsupport::Fingers fingers{*clock};
    std::optional<glm::vec2> down_[8];
};

struct Span {
    float highestRate = 0, highestVolume = 0;
};

TEST_F(CarSoundOnTheScene, TheEngineRisesWithThePedalFallsWhenLetGoAndRBeeps) {
    play(7);
    fingers.frames(30);
    auto idle = voice("engine");
    ASSERT_TRUE(idle) << "no engine heard at the start of the level";
    EXPECT_TRUE(idle->loop);
    EXPECT_NEAR(idle->rate, 1.0f, 0.05f);
    EXPECT_LT(idle->volume, CarSound::engineVolume * 0.6f);
    EXPECT_FALSE(voice("beeper"));

    // The pedal held: the revs climb, the gearbox shifts up with a tick.
    press(1, "Hud/Controls/DriveSet/Accelerator");
    Span held;
    for (int i = 0; i < 150; ++i) {
        fingers.frames();
        auto e = voice("engine");
        ASSERT_TRUE(e);
        held.highestRate = std::max(held.highestRate, e->rate);
        held.highestVolume = std::max(held.highestVolume, e->volume);
    }
    ASSERT_GT(car().speedKmh(), 15) << "the pedal did not drive the car";
    EXPECT_GT(held.highestRate, 2.5f);
    EXPECT_GT(held.highestVolume, 1.5f * idle->volume);
    EXPECT_LE(held.highestVolume, CarSound::engineVolume);
    EXPECT_GE(speakers.playCount("shift"), 1) << "no tick from the gearbox";

    // Let go: the load goes at once, though the revs still follow the wheels.
    lift(1);
    fingers.frames(10);
    auto coasting = voice("engine");
    ASSERT_TRUE(coasting);
    EXPECT_LT(coasting->volume, 0.8f * held.highestVolume);
    ASSERT_GT(car().speedKmh(), 18);

    // A hard stop on the brake from speed makes the tyres squeal; standing,
    // the engine is back at idle.
    press(2, "Hud/Controls/DriveSet/Brake");
    bool squealed = false;
    for (int i = 0; i < 60 && !squealed; ++i) {
        fingers.frames();
        squealed = voice("tyre").has_value();
    }
    EXPECT_TRUE(squealed) << "braking from " << car().speedKmh() << " km/h was silent";
    fingers.frames(90);
    lift(2);
    fingers.frames(60);
    EXPECT_FALSE(voice("tyre")) << "the squeal outlived the stop";
    auto standing = voice("engine");
    ASSERT_TRUE(standing);
    EXPECT_LT(standing->rate, 1.1f);
    EXPECT_NEAR(standing->volume, idle->volume, 0.02f);

    // R beeps softly, under the engine; D again stops it.
    const int clunks = speakers.playCount("gear");
    slide(1);
    EXPECT_GT(speakers.playCount("gear"), clunks) << "the selector's own gear sound";
    fingers.frames(10);
    auto beep = voice("beeper");
    ASSERT_TRUE(beep) << "no beeper in R";
    EXPECT_TRUE(beep->loop);
    EXPECT_LT(beep->volume, CarSound::engineVolume);
    slide(0);
    fingers.frames(5);
    EXPECT_FALSE(voice("beeper"));
    EXPECT_TRUE(voice("engine"));
}

TEST_F(CarSoundOnTheScene, ThePausePanelStillsTheCarAndTheEffectsSwitchSilencesIt) {
    play(6);
    fingers.frames(30);
    slide(1);
    press(1, "Hud/Controls/ReverseSet/Accelerator");
    fingers.frames(40);
    ASSERT_TRUE(voice("engine"));
    ASSERT_TRUE(voice("beeper"));
    lift(1);

    tap("Hud/PauseBtn");
    fingers.frames(5);
    EXPECT_FALSE(voice("engine")) << "the engine runs on under the pause panel";
    EXPECT_FALSE(voice("beeper"));
    tap("PausePanel/Card/Resume");
    fingers.frames(5);
    EXPECT_TRUE(voice("engine")) << "the engine did not come back after RESUME";
    EXPECT_TRUE(voice("beeper"));

    // Effects off in the settings: the car is silent, music or not.
    tap("Hud/PauseBtn");
    tap("PausePanel/Card/Settings");
    tap("SettingsPanel/Card/Effects/EffectsOff");
    ASSERT_EQ(store.readInt("sfx"), 0);
    tap("SettingsPanel/Card/Close");
    tap("PausePanel/Card/Resume");
    press(1, "Hud/Controls/ReverseSet/Accelerator");
    fingers.frames(60);
    lift(1);
    EXPECT_FALSE(voice("engine"));
    EXPECT_FALSE(voice("beeper"));
    EXPECT_FALSE(voice("tyre"));
}

// Level 2's barrier met at a crawl and at full speed: the hit counter's
// sound is as loud as the hit was hard.
TEST_F(CarSoundOnTheScene, AHitIsAsLoudAsItIsHard) {
    float heard[2] = {0, 0};
    const float speeds[2] = {7, 28};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(speeds[k]);
        play(2);
        fingers.frames(30);
        car().setTopSpeed(speeds[k]);
        press(1, "Hud/Controls/DriveSet/Accelerator");
        ASSERT_TRUE(clock->runUntil([this] { return game::Crash::failIndex > 0 || speakers.playCount("hit") > 0; }, 20.0));
        fingers.frames(1);
        auto hit = voice("hit");
        ASSERT_TRUE(hit) << "the hit made no sound";
        EXPECT_EQ(game::Crash::failIndex, 1);
        heard[k] = hit->volume;
        lift(1);
        speakers.clear();
    }
    EXPECT_LT(heard[0], 0.6f);
    EXPECT_GT(heard[1], 0.9f);
}

TEST_F(CarSoundOnTheScene, AfterTheParkTheEngineDiesAway) {
    play(1, true);
    ASSERT_TRUE(clock->runUntil([this] { return gm().Player.tryGet() && car().speedKmh() > 5; }, 20.0))
        << autopilot()->describe();
    ASSERT_TRUE(voice("engine")) << "no engine heard on the way";
    ASSERT_TRUE(clock->runUntil([] { return game::Complete::COMPLETE; }, 60.0)) << autopilot()->describe();
    fingers.frames(60);
    EXPECT_FALSE(voice("engine")) << "the engine idles on behind the completion panel";
    EXPECT_FALSE(voice("tyre"));
}

} // namespace
