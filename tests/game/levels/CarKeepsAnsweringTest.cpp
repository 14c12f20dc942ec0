// A car that has been knocked about keeps answering the player: seeded runs
// of hits, pauses (by touch and by the pad's Start), gear shifts (slider, X),
// camera presses (button, Y) and pedal and key holds, each followed by the
// player's check that the go pedal of the gear shown (or, up against
// something, of the other gear) still moves the car. Statics carry over
// from run to run as from level to level. A failure names the level, the
// seed and the step.

#include "GameplaySceneFixture.h"
#include "drive/Car.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TouchReach.h"
#include "engine/ui/Ui.h"
#include "support/Fingers.h"

#include <gtest/gtest.h>
#include <random>
#include <sstream>

namespace {

using engine::Input;
using engine::Key;
using engine::PadButton;
using engine::SceneObject;
using engine::TouchReach;

class CarKeepsAnswering : public testsupport::GameplaySceneFixture {
protected:
    void TearDown() override {
        Input::reset();
        GameplaySceneFixture::TearDown();
    }

    SceneObject* at(const std::string& path) { return scene().find("Canvas/" + path); }
    bool reaches(SceneObject* o) { return o && TouchReach::atCentre(*o).reaches(); }
    drive::Car& car() { return *gm().Player->get<drive::Car>(); }
    glm::vec3 where() { return gm().Player->transform().position(); }
    float gear() { return gm().gearSlider->value(); }
    SceneObject* goPedal() { return at(gear() == 1 ? "Hud/Controls/ReverseSet/Accelerator" : "Hud/Controls/DriveSet/Accelerator"); }
    SceneObject* steer(int dir) { return at(dir < 0 ? "Hud/Controls/LeftBtn" : "Hud/Controls/RightBtn"); }
    SceneObject* slider() { return at("Hud/Controls/GearPanel/GearSlider"); }
    bool over() { return game::Complete::COMPLETE || game::Crash::FAIL; }
    testsupport::Fingers fingers{*clock};

    void realSeconds(double s) {
        const int n = static_cast<int>(s * 60);
        fingers.frames(n);
    }
    // Fingers on what they reach; a control out of reach is skipped.
    void hold(SceneObject* o, double seconds, SceneObject* also = nullptr) {
        if (!reaches(o)) return;
        fingers.down(1, engine::Ui::rectOf(*o).centre());
        const bool second = reaches(also);
        if (second) fingers.down(2, engine::Ui::rectOf(*also).centre());
        realSeconds(seconds);
        if (second) fingers.up(2, engine::Ui::rectOf(*also).centre());
        fingers.up(1, engine::Ui::rectOf(*o).centre());
        fingers.frames();
    }
    void tap(SceneObject* o) {
        if (reaches(o)) fingers.tap(*o);
    }
    void slide(float value) {
        SceneObject* o = slider();
        if (!o) return;
        auto* s = o->get<engine::Slider>();
        const glm::vec2 from = engine::Ui::sliderPoint(*o, s->value());
        const glm::vec2 to = engine::Ui::sliderPoint(*o, value);
        if (!TouchReach::at(*o, from).reaches()) return;
        fingers.down(3, from);
        fingers.frames();
        for (int i = 1; i <= 6; ++i) {
            fingers.move(3, from + (to - from) * (i / 6.0f));
            fingers.frames();
        }
        fingers.up(3, to);
        fingers.frames();
    }
    void key(Key k, double seconds) {
        Input::setKey(k, true);
        realSeconds(seconds);
        Input::setKey(k, false);
        fingers.frames();
    }
    void pad(PadButton b) {
        Input::setPadButton(b, true);
        fingers.frames();
        Input::setPadButton(b, false);
        fingers.frames(20);
    }

    std::string state() {
        std::ostringstream s;
        const glm::vec3 p = where();
        auto* body = gm().Player->get<engine::Rigidbody>();
        s << "car at (" << p.x << ", " << p.z << ") " << car().speedKmh() << " km/h, gear " << gear() << ", drag "
          << body->drag() << (body->isKinematic() ? ", frozen" : "") << ", time scale " << engine::Time::timeScale()
          << ", hits " << game::Crash::failIndex << ", go pedal " << (goPedal() ? TouchReach::atCentre(*goPedal()).why() : "missing")
          << ", gear slider " << (slider() ? TouchReach::atCentre(*slider()).why() : "missing");
        return s.str();
    }

    // Drives on with the go pedal of the gear shown (its key, where the
    // pedal cannot be reached) for this much game time, or until the stop
    // condition holds.
    void drive(double gameSeconds, const std::function<bool()>& stop = {}) {
        SceneObject* pedal = goPedal();
        const bool touch = reaches(pedal);
        const Key k = gear() == 1 ? Key::Down : Key::Up;
        if (touch) fingers.down(1, engine::Ui::rectOf(*pedal).centre());
        else Input::setKey(k, true);
        const double until = engine::Time::time() + gameSeconds;
        for (int i = 0; i < 60 * 30 && engine::Time::time() < until && !over() && !(stop && stop()); ++i) fingers.frames();
        if (touch) fingers.up(1, engine::Ui::rectOf(*pedal).centre());
        else Input::setKey(k, false);
        fingers.frames();
    }

    // The player's check: from rest, the go pedal moves the car; up against
    // something, the other gear does.
    // The steering demo asks for a steer; a step without a hit may answer it.
    bool answers(bool hitInStep) {
        SceneObject* hand = scene().find("Canvas/Hud/Hand2-Steer");
        if (!hitInStep && hand && hand->activeInHierarchy()) hold(steer(1), 0.2);
        key(Key::Space, 1.0);
        for (int attempt = 0; attempt < 2; ++attempt) {
            const glm::vec3 from = where();
            drive(1.2);
            if (over() || glm::length(where() - from) > 0.25f) return true;
            slide(gear() == 1 ? 0.0f : 1.0f);
        }
        return false;
    }

    void step(int kind, std::mt19937& rng) {
        std::uniform_real_distribution<double> secs(0.3, 4.0);
        std::uniform_int_distribution<int> dir(-1, 1);
        switch (kind) {
        case 0: hold(goPedal(), secs(rng), dir(rng) == 0 ? nullptr : steer(dir(rng) < 0 ? -1 : 1)); break;
        case 1: key(std::uniform_int_distribution<int>(0, 1)(rng) ? Key::Up : Key::Down, secs(rng)); break;
        case 2: slide(static_cast<float>(std::uniform_int_distribution<int>(0, 3)(rng))); if (gear() >= 2) slide(0); break;
        case 3: tap(at("Hud/CameraBtn")); break;
        case 4: tap(at("Hud/PauseBtn")); fingers.frames(10); tap(at("PausePanel/Card/Resume")); break;
        case 5: pad(PadButton::Start); pad(PadButton::Start); break;
        case 6: pad(PadButton::X); break;
        case 7: pad(PadButton::Y); break;
        case 8: hold(at(gear() == 1 ? "Hud/Controls/ReverseSet/Brake" : "Hud/Controls/DriveSet/Brake"), secs(rng)); break;
        case 9: {
            // Straight on until a hazard stops the car.
            const int hits = game::Crash::failIndex;
            drive(15, [&] { return game::Crash::failIndex > hits; });
            drive(1.0);
            break;
        }
        default: break;
        }
    }
};

TEST_F(CarKeepsAnswering, AfterHitsPausesShiftsAndPedals) {
    struct Run {
        int level;
        unsigned seed;
    };
    // Level 4's steering demo, open lots, cone hurdles, a container maze.
    std::vector<Run> runs = {{4, 1}, {4, 2}};
    const int levels[] = {4, 5, 6, 7, 8, 10, 11, 15, 41, 45, 50, 60, 76, 80, 90, 95};
    for (unsigned i = 0; i < 16; ++i) runs.push_back({levels[i], 100 + i});
    for (const Run& r : runs) {
        play(r.level);
        fingers.frames(3);
        std::mt19937 rng(r.seed);
        std::uniform_int_distribution<int> kinds(0, 9);
        for (int i = 0; i < 25 && !over(); ++i) {
            const int kind = kinds(rng);
            const int hits = game::Crash::failIndex;
            step(kind, rng);
            if (over()) break;
            const std::string before = state();
            ASSERT_TRUE(answers(game::Crash::failIndex != hits)) << "level " << r.level << ", seed " << r.seed << ", step " << i << " (kind " << kind
                                   << "): the car does not answer: " << state() << "; before the check: " << before;
        }
    }
}

} // namespace
