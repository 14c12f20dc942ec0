/*
 * Turns the driver's wishes for a frame into touches on the on-screen controls, or into a lean of
 * the device. Pedals, steering and gear slider each have their own finger, which stays down from
 * frame to frame until it is lifted. A control that cannot be worked is noted as a refusal under
 * its path or name, and the driving goes on. Closing the frame ages those refusals and yields a
 * reason to give up once one has lasted too long, so it has to come after that frame's driving or
 * shifting.
 */
#include "content/gameplay/AutopilotScreen.h"

#include "content/gameplay/AutopilotNovice.h"

#include "drive/Car.h"
#include "drive/DriverInput.h"
#include "drive/PedalControl.h"
#include "drive/SteeringWheel.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Ui.h"
#include "game/gameplay/GameManager.h"
#include "platform/VehicleController.h"
#include "game/car/CarControls.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace content {
namespace {

using Scheme = platform::VehicleController::Scheme;

// Moves by at most `step` and stops at the target instead of overshooting: from 0.95 towards 1 by
// 0.1 gives 1.
float approach(float value, float target, float step) {
    return value < target ? std::min(value + step, target) : std::max(value - step, target);
}

// The driving buttons on screen: the reverse set while it is shown.
engine::SceneObject* shownSet() {
    auto* cc = game::CarControls::instance.tryGet();
    // Both sets must be in the list, since index 1 is read next and index 0 is the fallback.
    if (!cc || cc->controlsBtns.size() < 2) return nullptr;
    engine::SceneObject* reverse = cc->controlsBtns[1].tryGet();
    return reverse && reverse->activeSelf() ? reverse : cc->controlsBtns[0].tryGet();
}

engine::SceneObject* wheelObject() {
    auto* gm = game::GameManager::instance.tryGet();
    engine::SceneObject* controls = gm ? gm->_controls.tryGet() : nullptr;
    return controls ? controls->find("SteeringWheel") : nullptr;
}

} // namespace

// Only marks the refusal as seen this frame; the seconds already gathered are kept, and endFrame
// adds to them.
void Autopilot::Screen::refuse(const std::string& control, const std::string& why, bool covered) {
    Refusal& r = refusals_[control];
    r.now = true;
    r.covered = covered;
    r.why = why;
}

// Presses a control, or keeps it pressed, and records a refusal if that fails. `what` names the
// control only when there is no object to take a path from.
void Autopilot::Screen::hold(Finger finger, engine::SceneObject* control, const char* what) {
    if (!control) {
        fingers.lift(finger);
        refuse(what, "is not in the scene", false);
        return;
    }
    const engine::TouchReach reach = fingers.hold(finger, *control);
    if (!reach.reaches()) {
        refuse(control->path(), reach.why(), reach.verdict == engine::TouchReach::Verdict::Covered);
        return;
    }
    // A button that takes the touch but does not press is as dead as a covered one.
    if (auto* pedal = control->get<drive::PedalControl>(); pedal && !pedal->pressed()) {
        fingers.lift(finger);
        refuse(control->path(), "does not respond to a touch", false);
    }
}

void Autopilot::Screen::drive(drive::Car& car, bool go, bool stop, float steering) {
    engine::SceneObject* set = shownSet();
    engine::SceneObject* accelerator = set ? set->find("Accelerator") : nullptr;
    // The pedal comes before the steering because whether its finger is down afterwards can change
    // the steering value passed on.
    if (go) hold(Pedal, accelerator, "Accelerator");
    else fingers.lift(Pedal);
    // The steering lesson takes the pedals away and points at the steering:
    // like a player, touch it when the accelerator is gone.
    if (go && accelerator && !fingers.isDown(Pedal) && std::abs(steering) < 0.3f)
        steering = std::copysign(0.3f, steering == 0 ? 1.0f : steering);
    if (stop) hold(Brake, set ? set->find("Brake") : nullptr, "Brake");
    else fingers.lift(Brake);

    const Scheme scheme = platform::VehicleController::scheme();
    // After a change of scheme the device would otherwise stay leaned, so it is levelled once
    // here.
    if (scheme != Scheme::Tilt && tilting_) tilt(0);
    switch (scheme) {
    case Scheme::TouchButtons: steerButtons(car, steering); break;
    case Scheme::SteeringWheel: steerWheel(steering); break;
    case Scheme::Tilt:
        fingers.lift(Steer);
        tilt(steering);
        break;
    }
}

// The buttons only turn the front wheels at their own pace towards full
// lock or back to straight: each frame, press the one (or none) that brings
// the wheels nearest the angle wanted. A novice presses in short holds instead.
void Autopilot::Screen::steerButtons(drive::Car& car, float steering) {
    const auto& t = car.tuning();
    const float share = std::clamp(std::abs(car.speedKmh()) / std::max(car.topSpeed(), 1.0f), 0.0f, 1.0f);
    // The lock narrows with speed: a 30 degree maximum with highSpeedSteer 0.5 leaves 22.5 degrees
    // at half the top speed. Angles below are shares of this limit.
    const float limit = t.maxSteerAngle * (1.0f + (t.highSpeedSteer - 1.0f) * share); // degrees
    const float now = car.wheelSteerDegrees() / limit;
    const float step = t.steerSpeed * static_cast<float>(engine::Time::deltaTime()) / limit;
    int best = 0;
    if (novice) {
        // steerSpeed counts in game seconds while the novice's presses last real ones, so the time
        // scale converts it: at half speed the wheels turn half as far per real second.
        const float perSecond = t.steerSpeed * static_cast<float>(engine::Time::timeScale()) / limit;
        best = novice->steerButton(now, steering, perSecond, static_cast<float>(engine::Time::unscaledDeltaTime()));
    } else {
        // Each choice is judged by where it puts the wheels after this frame. At 0.2 with a step
        // of 0.1 and 0.5 wanted, letting go or pressing left gives 0.1 (error 0.4) and right gives
        // 0.3 (error 0.2), so right is pressed.
        float bestError = std::abs(approach(now, 0, step) - steering);
        for (int side : {-1, 1}) {
            const float e = std::abs(approach(now, static_cast<float>(side), step) - steering);
            // The small margin settles near ties in favour of letting go.
            if (e + 1e-4f < bestError) {
                best = side;
                bestError = e;
            }
        }
    }
    auto* gm = game::GameManager::instance.tryGet();
    engine::SceneObject* button = gm ? (best < 0 ? gm->leftBtn.tryGet() : gm->rightBtn.tryGet()) : nullptr;
    // A new player leaves alone a button the lesson has taken away.
    if (novice && best != 0 && button && !engine::TouchReach::at(*button, engine::Ui::rectOf(*button).centre()).reaches())
        best = 0;
    if (best == 0) fingers.lift(Steer);
    else hold(Steer, button, best < 0 ? "LeftBtn" : "RightBtn");
}

// One finger stays on the wheel's rim and turns it round the hub.
void Autopilot::Screen::steerWheel(float steering) {
    engine::SceneObject* o = wheelObject();
    auto* wheel = o ? o->get<drive::SteeringWheel>() : nullptr;
    if (!o || !wheel) {
        fingers.lift(Steer);
        refuse("SteeringWheel", "is not in the scene", false);
        return;
    }
    const engine::Rect r = engine::Ui::rectOf(*o);
    const float radius = 0.36f * std::min(r.w, r.h);
    // Screen y grows downwards, so 0 degrees is the top of the wheel and 90 its right side.
    auto rim = [&](float degrees) {
        const float a = glm::radians(degrees);
        return r.centre() + radius * glm::vec2(std::sin(a), -std::cos(a));
    };
    // A new touch starts at the top; an angle left from an earlier grip would no longer fit.
    if (fingers.on(Steer) != o) wheelFingerAngle_ = 0;
    const engine::TouchReach reach = fingers.hold(Steer, *o, rim(wheelFingerAngle_));
    if (!reach.reaches()) {
        refuse(o->path(), reach.why(), reach.verdict == engine::TouchReach::Verdict::Covered);
        return;
    }
    if (!wheel->held()) {
        fingers.lift(Steer);
        refuse(o->path(), "does not respond to a touch", false);
        return;
    }
    // The turn is measured from the wheel's own angle, not the finger's, so any lag is made up in
    // later frames. A step is at most 60 degrees: a wheel at 0 that should reach 150 is asked for
    // 60 first.
    const float turn = std::clamp(steering * wheel->maxAngle - wheel->angle(), -60.0f, 60.0f);
    if (std::abs(turn) < 0.25f) return;
    wheelFingerAngle_ += turn;
    fingers.move(Steer, rim(wheelFingerAngle_));
}

// The device leans: the inverse of the driver's tilt reading.
void Autopilot::Screen::tilt(float steering) {
    using drive::DriverInput;
    const float s = std::clamp(steering, -1.0f, 1.0f);
    // The lean starts at the edge of the dead zone so that small values still count. With a dead
    // zone of 0.1 and full scale at 0.5, steering -0.5 gives 0.1 + 0.5 * 0.4 = 0.3, hence -0.3.
    const float x = std::abs(s) < 1e-3f ? 0.0f
                                        : std::copysign(DriverInput::tiltDeadZone +
                                                            std::abs(s) * (DriverInput::tiltFullScale - DriverInput::tiltDeadZone),
                                                        s);
    tilting_ = x != 0;
    engine::Input::setAcceleration({x, 0, -1}, true);
}

// One drag takes three calls: touch, move, lift. Only the third can return true, so the caller
// repeats the call with the same gear until then.
bool Autopilot::Screen::shift(int gear) {
    auto* gm = game::GameManager::instance.tryGet();
    engine::Slider* slider = gm ? gm->gearSlider.tryGet() : nullptr;
    if (!slider) return false;
    engine::SceneObject& o = slider->object();
    switch (shiftStep_) {
    case 0: {
        // Down on the letter it shows now, so the touch itself changes nothing.
        const engine::TouchReach reach = fingers.hold(Gear, o, engine::Ui::sliderPoint(o, slider->value()));
        if (!reach.reaches()) {
            refuse(o.path(), reach.why(), reach.verdict == engine::TouchReach::Verdict::Covered);
            return false;
        }
        shiftStep_ = 1;
        return false;
    }
    case 1:
        fingers.move(Gear, engine::Ui::sliderPoint(o, static_cast<float>(gear)));
        shiftStep_ = 2;
        return false;
    default:
        fingers.lift(Gear);
        shiftStep_ = 0;
        // The slider is read only after the finger has lifted; on a mismatch the step is already
        // back at 0, and the next call starts a new drag.
        if (static_cast<int>(slider->value()) == gear) return true;
        refuse(o.path(), "does not move to " + std::to_string(gear) + " when dragged", false);
        return false;
    }
}

void Autopilot::Screen::letGo() {
    // Resetting the step matters as well: a drag cut short here must begin with a fresh touch.
    fingers.liftAll();
    shiftStep_ = 0;
    if (tilting_) tilt(0);
}

std::string Autopilot::Screen::endFrame(float realSeconds, float gameSeconds, float coveredLimit, float refusedLimit) {
    std::string reason;
    for (auto it = refusals_.begin(); it != refusals_.end();) {
        Refusal& r = it->second;
        // A refusal not renewed since the last call is dropped, so only an unbroken run of frames
        // counts.
        if (!r.now) {
            it = refusals_.erase(it);
            continue;
        }
        r.now = false;
        r.seconds += r.covered ? realSeconds : gameSeconds;
        // The limit must be exceeded, not just met. If several controls are over it, the first by
        // name is reported, while the rest still age.
        if (reason.empty() && r.seconds > (r.covered ? coveredLimit : refusedLimit))
            reason = "the control \"" + it->first + "\" is " + r.why;
        ++it;
    }
    return reason;
}

} // namespace content
