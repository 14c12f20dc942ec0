/*
 * Switches the player's car between drive and reverse and can bring it gradually to a frozen stop.
 * The slider's value leads through setGearSlider() to forwardCar() or ReverseCar(), which swap
 * buttons and indicators, play the gear sound and set the top speed. Both first undo the normal
 * mode through disableNormalMode(), since a frozen car could not drive off. The car, cameras and
 * hint hands come from the level controller, and the static reverse_level decides the opening gear
 * and whether reverse changes the view.
 */
#include "game/car/CarControls.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "game/level/LevelController.h"
#include "game/common/Need.h"
#include "game/record/PlayerRecord.h"
#include "platform/VehicleController.h"

namespace game {

engine::Ref<CarControls> CarControls::instance;

namespace {

constexpr engine::Color kGreen{0, 1, 0, 1};
constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr float kReleasedDrag = 0.25f;
constexpr float kRestDrag = 30.0f;

LevelController& manager() { return *LevelController::current; }

// Fetched anew on each call, so the helpers follow whichever car the controller holds at that
// moment.
engine::Rigidbody& carBody() { return component<engine::Rigidbody>(*manager().Player, "rigid body"); }

platform::VehicleController& carController() {
    return component<platform::VehicleController>(*manager().Player, "vehicle controller");
}

void setFollowView(float height, float distance, float pitch) {
    auto& camera = component<platform::VehicleController::FollowCamera>(*manager().completeCam, "follow camera");
    camera.setHeight(height);
    camera.setDistance(distance);
    camera.setPitch(pitch);
}

bool sfxOn() { return readInt(keys::sfx) == 1; }

} // namespace

CarControls::CarControls() {
    answerAs("CarControls");
    answer("ReverseCar", [this] { ReverseCar(); });
    answer("forwardCar", [this] { forwardCar(); });
    answer("setGearSlider", [this] { setGearSlider(); });
    answer("enableNormalMode", [this] { enableNormalMode(); });
    answer("disableNormalMode", [this] { disableNormalMode(); });
    answer("stopAnim", [this] { stopAnim(); });
}

void CarControls::resetStatics() { instance.reset(); }

void CarControls::awake() {
    // Registered already here too, so the controller's start-up finds the
    // gear selector whatever the start order of the object's behaviours.
    instance = this;
    // Silences the gear sound until a gear change plays it.
    geraSound->stop();
}

void CarControls::start() {
    instance = this;
    // Still the previous level's flag: the controller clears it in its own start-up.
    if (LevelController::reverse_level) {
        // reverse_level is still set during this call, so ReverseCar() leaves the follow view as
        // it is.
        ReverseCar();
        // The slider and its letters show the gear the car opens in.
        engine::guard("CarControls.start", [&] {
            // The gear is already engaged; a notifying change would run setGearSlider() and with
            // it ReverseCar() a second time.
            geraBox->setValueWithoutNotify(1);
            setSliderTextColor(kWhite, kWhite, kGreen, kWhite);
        });
        return;
    }
    // An empty handle tells disableNormalMode() that there is nothing to undo.
    modeRoutine = {};
    controlsBtns[0]->setActive(true);
    controlsBtns[1]->setActive(false);
    gearBtns[0]->setActive(true);
    gearBtns[2]->setActive(true);
    gearBtns[1]->setActive(false);
    gearBtns[3]->setActive(false);
}

void CarControls::ReverseCar() {
    engine::guard("CarControls.ReverseCar", [&] {
        // The sound's object is activated and its source enabled whatever the sound setting; only
        // play() depends on it.
        geraSound->object().setActive(true);
        controlsBtns[0]->setActive(false);
        controlsBtns[1]->setActive(true);
        gearBtns[0]->setActive(false);
        gearBtns[1]->setActive(true);
        gearBtns[2]->setActive(false);
        gearBtns[3]->setActive(true);
        geraSound->setEnabled(true);
        // The camera button's view holds until drive is selected.
        if (!LevelController::reverse_level) setFollowView(5.0f, -6.0f, 36.0f);
        if (sfxOn()) geraSound->play();
        // Must come before driving is possible: a running sequence would go on raising the drag
        // and in the end freeze the car.
        disableNormalMode();
        const std::int32_t level = readInt(keys::LEVELNUMBER);
        if (level == 3 || level == 9) manager().checkReverseHand();
        // Reverse gets 5 more than the car's original top speed. Both gears start from the stored
        // original, so repeated changes do not add up.
        carController().setTopSpeed(manager().carOriginalSpeed + 5.0f);
    });
}

void CarControls::forwardCar() {
    engine::guard("CarControls.forwardCar", [&] {
        // From here on a change to reverse sets its own camera view again.
        LevelController::reverse_level = false;
        geraSound->setEnabled(true);
        controlsBtns[0]->setActive(true);
        controlsBtns[1]->setActive(false);
        gearBtns[0]->setActive(true);
        gearBtns[1]->setActive(false);
        gearBtns[2]->setActive(true);
        gearBtns[3]->setActive(false);
        component<engine::Image>(*manager().deactiveReverseDemo[1], "image").setEnabled(true);
        // The distance has the opposite sign to the one reverse uses, 4.5 against -6, while the
        // pitch stays at 36.
        setFollowView(2.8f, 4.5f, 36.0f);
        disableNormalMode();
        if (sfxOn()) {
            geraSound->object().setActive(true);
            geraSound->play();
        }
        carController().setTopSpeed(manager().carOriginalSpeed);
    });
}

void CarControls::setGearSlider() {
    engine::guard("CarControls.setGearSlider", [&] {
        geraSound->setEnabled(true);
        const float value = geraBox->value();
        // Only exactly 0 and 1 select a gear; at any value in between the letters, the sound and
        // the car's gear stay as they were.
        if (value == 0) {
            setSliderTextColor(kGreen, kWhite, kWhite, kWhite);
            disableNormalMode();
            // The gear methods have guards of their own, so this one covers the steps around them.
            // Both play the sound themselves as well, and the call after them starts it again.
            forwardCar();
            if (sfxOn()) {
                geraSound->object().setActive(true);
                geraSound->play();
            }
        } else if (value == 1) {
            setSliderTextColor(kWhite, kWhite, kGreen, kWhite);
            disableNormalMode();
            engine::Log::info("enable reverse");
            ReverseCar();
            if (sfxOn()) geraSound->play();
        }
    });
}

// The colours are passed in the order D, N, R, P, which differs from the order of the fields'
// declaration. A green third argument therefore marks reverse.
void CarControls::setSliderTextColor(engine::Color d, engine::Color n, engine::Color r, engine::Color p) {
    engine::guard("CarControls.setSliderTextColor", [&] {
        D->color = d;
        N->color = n;
        R->color = r;
        P->color = p;
    });
}

void CarControls::enableNormalMode() {
    engine::guard("CarControls.enableNormalMode", [&] {
        // One normal-mode sequence at a time; the drag goes on from where it is.
        if (modeRoutine) stopSequence(modeRoutine);
        modeRoutine = startSequence(normalModeRoutine());
    });
}

void CarControls::disableNormalMode() {
    engine::guard("CarControls.disableNormalMode", [&] {
        // The handle outlives the sequence, so a car frozen by it is still released.
        if (!modeRoutine) return;
        // Stopped before the body is restored, so that no later step can raise the drag or freeze
        // the car again.
        stopSequence(modeRoutine);
        engine::Rigidbody& body = carBody();
        body.setDrag(kReleasedDrag);
        // Undoes the freeze at the end of the sequence; if the sequence had not got that far, this
        // changes nothing.
        body.setKinematic(false);
    });
}

// Raises the drag by 0.01 at a time until it reaches 30, then makes the body kinematic so that
// forces no longer move it. From a drag of 0.25 that takes about 2975 steps, or some 30 s of
// waiting.
engine::Sequence CarControls::normalModeRoutine() {
    while (carBody().drag() < kRestDrag) {
        // Looked up again after each wait, so no reference to the body is held while the sequence
        // is suspended.
        engine::Rigidbody& body = carBody();
        body.setDrag(body.drag() + 0.01f);
        co_await engine::seconds(0.01);
    }
    carBody().setKinematic(true);
    co_await engine::nextFrame();
}

void CarControls::stopAnim() {
    engine::guard("CarControls.stopAnim", [&] {
        engine::SceneObject& hand = *manager().hands[5];
        auto* animator = hand.get<engine::Animator>();
        auto* animation = hand.get<engine::Animation>();
        // Either kind of animation will do; only a hand with neither is an error, and it then
        // stays visible.
        if (!animator && !animation) throw engine::MissingReference("no animation on " + hand.path());
        if (animator) animator->setEnabled(false);
        if (animation) animation->setEnabled(false);
        hand.setActive(false);
    });
}

} // namespace game
