/*
 * Runs the tutorial hints: setup methods show a hand and hide or lock controls that are not being
 * taught, and a matching method, deferred call or sequence takes the hand away again. start()
 * picks the setup by level number, while the gear selector, triggers and buttons reach the later
 * steps by name. The speed and steering checks poll the player's input until it arrives.
 * directionCheck_ holds the running steering check, so that a hit and the player's own steering do
 * not both end the demo.
 */
#include "game/gameplay/GameManager.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Guard.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "game/common/Need.h"
#include "game/record/PlayerRecord.h"
#include "platform/VehicleController.h"
#include "game/car/CarControls.h"
#include "game/props/Complete.h"

#include <initializer_list>

namespace game {

namespace {

// Time scale for the steering demo: at 0.1, one second of game time lasts ten real seconds.
constexpr double kSteeringDemoTimeScale = 0.1;

// Switches the image component alone; the object itself stays active.
void showImage(const engine::Ref<engine::SceneObject>& o, bool shown) {
    component<engine::Image>(*o, "image").setEnabled(shown);
}

void showImages(engine::RefList<engine::SceneObject>& list, std::initializer_list<int> indices, bool shown) {
    for (int i : indices) showImage(list[i], shown);
}

// The button keeps its image either way; this decides only whether it can be used.
void setButtonUsable(const engine::Ref<engine::SceneObject>& o, bool usable) {
    component<engine::Button>(*o, "button").interactable = usable;
}

// The hint's idle motion, whichever kind the scene gave it.
void stopHandAnimation(engine::SceneObject& hand) {
    auto* animator = hand.get<engine::Animator>();
    auto* animation = hand.get<engine::Animation>();
    // With neither component the throw leaves stopAnim before it hides the hand.
    if (!animator && !animation) throw engine::MissingReference("no animation on " + hand.path());
    if (animator) animator->setEnabled(false);
    if (animation) {
        animation->stop();
        animation->setEnabled(false);
    }
}

} // namespace

// Records the player's own scheme once per level, then switches to touch
// buttons; completion and "main" put the recorded scheme back.
void GameManager::forceTouchButtons() {
    // Level 2 can come through here twice, from setBrakeDemoUI and then enableBrakeDemo; the flag
    // keeps the second call from overwriting the scheme recorded by the first.
    if (!isControlChanged) {
        defaultControlIndex = readInt(keys::CONTROLS);
        isControlChanged = true;
    }
    chooseScheme(0);
}

// --- set up by the level start-up ---

void GameManager::setSpeedDemoUI() {
    engine::guard("GameManager.setSpeedDemoUI", [&] {
        hands[0]->setActive(false);
        hands[5]->setActive(true);
        // start() has cleared isRacePressed by now; a true left from the previous level would end
        // the hint at once.
        startSequence(checkSpeedHand());
        // Looked up by name among the operations the constructor registers, so the string must
        // match the one given there.
        invoke("enableSpeedDemo", 0);
    });
}

void GameManager::enableSpeedDemo() {
    engine::guard("GameManager.enableSpeedDemo", [&] {
        forceTouchButtons();
        for (auto& o : deactiveOnSpeedDemo) o->setActive(false);
        showImage(rightBtn, false);
        showImage(leftBtn, false);
    });
}

void GameManager::setBrakeDemoUI() {
    engine::guard("GameManager.setBrakeDemoUI", [&] {
        forceTouchButtons();
        for (auto& o : deactiveBrakeDemo) o->setActive(false);
        showImage(rightBtn, false);
        showImage(leftBtn, false);
    });
}

void GameManager::setReverseDemoUI() {
    engine::guard("GameManager.setReverseDemoUI", [&] {
        // Level 9 shares this setup but keeps the player's own control scheme and element 5.
        if (currentLevel == 3) {
            forceTouchButtons();
            deactiveReverseDemo[5]->setActive(false);
        }
        showImages(deactiveReverseDemo, {1, 0, 2, 3, 12, 13}, false);
        showImage(rightBtn, false);
        showImage(leftBtn, false);
        hands[3]->setActive(true);
        if (readInt(keys::sound) == 1) {
            auto& gear = *CarControls::instance->geraSound;
            gear.play();
            gear.object().setActive(true);
        }
    });
}

// Levels 4 and 5 both get touch buttons and lose element 5; only level 4 goes on to lock steering
// and show the speed hand.
void GameManager::setSpeedHand() {
    engine::guard("GameManager.setSpeedHand", [&] {
        forceTouchButtons();
        deactiveReverseDemo[5]->setActive(false);
        if (currentLevel == 4) {
            hands[5]->setActive(true);
            // Visible but locked until the steering demo frees them.
            setButtonUsable(rightBtn, false);
            setButtonUsable(leftBtn, false);
            startSequence(checkSpeedHand());
        }
    });
}

// --- started by the gear selector, triggers and the scene ---

void GameManager::checkReverseHand() {
    // Second step of the reverse demo: hand 3 gives way to hand 5, which stays until the
    // accelerator is pressed.
    engine::guard("GameManager.checkReverseHand", [&] {
        showImage(deactiveReverseDemo[0], true);
        hands[3]->setActive(false);
        hands[5]->setActive(true);
        startSequence(checkSpeedHand());
        // Level 3 gets only element 0 back and keeps its steering images hidden; level 9 also gets
        // 2, 3, 12, 13 and both steering images.
        if (currentLevel == 9) {
            showImages(deactiveReverseDemo, {0, 2, 3, 12, 13}, true);
            showImage(rightBtn, true);
            showImage(leftBtn, true);
        }
    });
}

void GameManager::disableReverseDemo() {
    engine::guard("GameManager.disableReverseDemo", [&] {
        // Once the car has parked, the slider is left as it is.
        if (currentLevel == 3 && !Complete::COMPLETE) gearSliderDemo->interactable = false;
    });
}

void GameManager::disableParkingDemo() {
    engine::guard("GameManager.disableParkingDemo", [&] {
        // At any other slider value the call changes nothing.
        if (gearSliderDemo->value() == 3) hands[4]->setActive(false);
    });
}

void GameManager::enableBrakeDemo() {
    engine::guard("GameManager.enableBrakeDemo", [&] {
        forceTouchButtons();
        hands[1]->setActive(true);
        // The hand goes after a fixed delay, whether or not the player has braked.
        invoke("disableBrakeDemo", 4);
    });
}

void GameManager::disableBrakeDemo() {
    engine::guard("GameManager.disableBrakeDemo", [&] { hands[1]->setActive(false); });
}

void GameManager::enableDirectionDemo() {
    engine::guard("GameManager.enableDirectionDemo", [&] {
        // Frees the steering buttons that setSpeedHand locked on level 4.
        setButtonUsable(rightBtn, true);
        setButtonUsable(leftBtn, true);
        hands[2]->setActive(true);
        // Elements 0 to 4 lose only their image, while those from 5 on are deactivated whole.
        // disableDirectionDemo must use the same split, or something stays hidden. The list needs
        // at least five entries.
        for (int i = 0; i <= 4; ++i) showImage(deactiveDirectionDemo[i], false);
        for (int i = 5; i < deactiveDirectionDemo.count(); ++i) deactiveDirectionDemo[i]->setActive(false);
        // A second trigger replaces the running check, so there is one poll at a time to end the
        // demo.
        if (directionCheck_) stopSequence(directionCheck_);
        directionCheck_ = startSequence(checkDirectionDemo());
        // Slow motion until the player steers.
        engine::Time::setTimeScale(kSteeringDemoTimeScale);
    });
}

// The common ending, reached from the check when the player steers, from a counted hit, or by
// name. It does not touch directionCheck_, so those two callers clear it first.
void GameManager::disableDirectionDemo() {
    engine::guard("GameManager.disableDirectionDemo", [&] {
        hands[2]->setActive(false);
        for (int i = 0; i <= 4; ++i) showImage(deactiveDirectionDemo[i], true);
        for (int i = 5; i < deactiveDirectionDemo.count(); ++i) deactiveDirectionDemo[i]->setActive(true);
        // A steer made by key while paused leaves the game paused.
        if (!isPaused) engine::Time::setTimeScale(1);
    });
}

void GameManager::endDirectionDemoOnHit() {
    engine::guard("GameManager.endDirectionDemoOnHit", [&] {
        // No check running means the demo has not begun or is already over; a hit then must not
        // reset the time scale.
        if (!directionCheck_) return;
        // Stopped before the shared ending, otherwise the check would end the demo again at the
        // next steer.
        stopSequence(directionCheck_);
        directionCheck_ = {};
        disableDirectionDemo();
    });
}

void GameManager::enableDirectionDemoRight() {
    engine::guard("GameManager.enableDirectionDemoRight", [&] {
        hands[6]->setActive(true);
        invoke("disableDirectionDemoRight", 2);
    });
}

void GameManager::disableDirectionDemoRight() {
    engine::guard("GameManager.disableDirectionDemoRight", [&] { hands[6]->setActive(false); });
}

void GameManager::stopAnim() {
    engine::guard("GameManager.stopAnim", [&] {
        stopHandAnimation(*hands[0]);
        hands[0]->setActive(false);
    });
}

// --- checks ---

engine::Sequence GameManager::checkSpeedHand() {
    while (!isRacePressed) co_await engine::seconds(0.01);
    // Reached at the first poll that finds the accelerator pressed, so a press made before the
    // hint appeared also counts.
    hands[5]->setActive(false);
}

// Real time: the demo runs the game at 0.1.
engine::Sequence GameManager::checkDirectionDemo() {
    // Exactly zero means no steering, so the smallest input to either side ends the wait. In game
    // time at scale 0.1, each 0.01 poll would stretch to 0.1 real seconds.
    while (component<platform::VehicleController>(*Player, "vehicle controller").steeringInput() == 0.0f)
        co_await engine::realSeconds(0.01);
    // Cleared first, so a hit after this finds no check and returns early from
    // endDirectionDemoOnHit.
    directionCheck_ = {};
    disableDirectionDemo();
}

} // namespace game
