/*
 * Counts the car's hits on hazards, ends the level on the third or on a fall, and works the props
 * whose volumes it enters. isColliding gates the counting: a hit clears it and enableCollision
 * sets it again after the cooldown. Both ways of failing meet in failLevel, which sets the static
 * FAIL at once and leaves the screen and ads to delayed calls that start with failfunc. The look
 * of a hit is prepared in showImpact and played out in lateUpdate. Drag and gear locks set by a
 * trigger are likewise undone by later calls.
 */
#include "game/props/Crash.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Guard.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/CameraShake.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Time.h"
#include "game/level/LevelController.h"
#include "game/menu/MainManager.h"
#include "game/common/Need.h"
#include "game/record/PlayStats.h"
#include "game/record/PlayerRecord.h"
#include "game/ads/Ads_Manager.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/props/Complete.h"
#include "game/props/HurdleBlinker.h"
#include "game/props/activatorDeactivator.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace game {

bool Crash::FAIL = false;
std::int32_t Crash::failIndex = 0;

namespace {

// Contacts within 1.5 s of a counted hit are ignored, so scraping along a hazard does not use up
// all three hits at once.
constexpr double kHitCooldown = 1.5;
// From the level's end to the failure screen: after the third hit, and after
// a fall out of the world (no hit to show, the same wait).
constexpr double kHitFailDelay = 2.0;
constexpr double kFallFailDelay = 2.0;
constexpr int kHitsToFail = 3;
constexpr float kHeldDrag = 100.0f;
constexpr float kReleasedDrag = 0.5f;

// How a hit shows, by the speed the car met the hazard at (m/s).
constexpr float kShakePerSpeed = 0.03f;  // metres of camera shake
// The cap is reached at about 8.3 m/s (0.25 / 0.03); harder hits shake no more.
constexpr float kShakeMost = 0.25f;
constexpr double kShakeSeconds = 0.35;
constexpr float kPitchPerSpeed = 0.9f;   // degrees of body pitch
// Reached at about 4.4 m/s (4 / 0.9), well before the shake reaches its own cap.
constexpr float kPitchMost = 4.0f;
constexpr double kPitchSeconds = 0.7;
constexpr double kFlashSeconds = 0.12;

LevelController& manager() { return *LevelController::current; }

// Searches the object itself first, then its parents, since a collider may sit on a child of the
// body that moves. Null when none has a rigid body.
engine::Rigidbody* bodyOf(const engine::SceneObject& o) {
    for (const engine::SceneObject* p = &o; p; p = p->parent())
        if (auto* rb = p->get<engine::Rigidbody>()) return rb;
    return nullptr;
}

void collectRenderers(engine::SceneObject& o, std::vector<engine::MeshRenderer*>& out) {
    for (auto* r : o.getAll<engine::MeshRenderer>()) out.push_back(r);
    for (engine::SceneObject* c : o.children()) collectRenderers(*c, out);
}

void disableBox(engine::SceneObject& t) { component<engine::BoxCollider>(t, "box collider").setEnabled(false); }

} // namespace

Crash::Crash() {
    answerAs("Crash");
    // The delayed calls below name their target by string, so these names and the strings given to
    // invoke have to change together.
    answer("enableCollision", [this] { enableCollision(); });
    answer("enablePlayerMovement", [this] { enablePlayerMovement(); });
    answer("enableGear", [this] { enableGear(); });
    answer("false_find_parking_panel", [this] { false_find_parking_panel(); });
    answer("false_directionhand", [this] { false_directionhand(); });
    answer("failfunc", [this] { failfunc(); });
    answer("callFailAd", [this] { callFailAd(); });
    answer("deactiveFailDummy", [this] { deactiveFailDummy(); });
}

void Crash::resetStatics() {
    FAIL = false;
    failIndex = 0;
}

void Crash::start() {
    FAIL = false;
    isColliding = true;
    failIndex = 0;
}

// Climbs from this object to the nearest one with a rigid body; need handles the case where the
// climb runs out of parents.
void Crash::setCarDrag(float drag) {
    engine::SceneObject* o = &object();
    while (o && !o->get<engine::Rigidbody>()) o = o->parent();
    need(o, "rigid body of the car").get<engine::Rigidbody>()->setDrag(drag);
}

void Crash::onContactEnter(engine::SceneObject& other) {
    if (!other.compareTag("FailObject") || FAIL || !isColliding) return;
    // Free drive: the props stand and stop the car, and nothing is counted.
    if (MainManager::freeDrive) return;
    isColliding = false;
    // Measured before showImpact and setHealthImage, as showImpact scales the shake and the pitch
    // by it.
    impactSpeed = impactSpeedWith(other);
    engine::guard("Crash.showImpact", [&] { showImpact(other); });
    // The count before this hit: the display adds one.
    manager().setHealthImage(failIndex);
    ++failIndex;
    engine::guard("Crash.hit figure", [] { recordHit(); });
    if (auto* blinker = other.get<HurdleBlinker>()) blinker->enableBlinking();
    // Held against the hazard in the steering demo's slow motion, with the
    // gears hidden, the car could only get out by the steer the demo waits for.
    manager().endDirectionDemoOnHit();
    // The third hit takes failIndex from 2 to 3. Both ways out of this block skip the invoke
    // below, so isColliding stays false and no fourth hit is counted.
    if (failIndex >= kHitsToFail) {
        // Already parked: not a failure, and nothing more is counted.
        if (Complete::COMPLETE) return;
        failLevel(kHitFailDelay);
        return;
    }
    invoke("enableCollision", kHitCooldown);
}

// Uses the velocities from before the step, because the contact itself changes them. A side
// without a rigid body counts as standing still: 5 m/s into a wall gives 5, into a hazard coming
// the other way at 2 m/s gives 7.
float Crash::impactSpeedWith(const engine::SceneObject& other) const {
    const engine::Rigidbody* mine = bodyOf(object());
    const engine::Rigidbody* theirs = bodyOf(other);
    const glm::vec3 a = mine ? mine->velocityBeforeStep() : glm::vec3(0.0f);
    const glm::vec3 b = theirs ? theirs->velocityBeforeStep() : glm::vec3(0.0f);
    return glm::length(a - b);
}

void Crash::showImpact(engine::SceneObject& other) {
    engine::CameraShake::kick(std::min(kShakeMost, impactSpeed * kShakePerSpeed), kShakeSeconds);
    // The nose dips into what is ahead; backing into something, the tail does.
    const glm::vec3 towards = other.transform().position() - transform().position();
    const glm::vec3 nose = transform().rotation() * glm::vec3(0, 0, 1);
    // At 3 m/s the body pitches 2.7 degrees and the camera shakes 0.09 m; at 10 m/s both are
    // capped, at 4 degrees and 0.25 m.
    const float degrees = std::min(kPitchMost, impactSpeed * kPitchPerSpeed);
    pitchDegrees_ = glm::dot(towards, nose) >= 0 ? degrees : -degrees;
    pitchStart_ = engine::Time::time();
    // A HurdleBlinker changes the same materials, so its hazards are left out here to keep the two
    // effects from overwriting each other.
    if (!other.get<HurdleBlinker>()) flash(other);
}

void Crash::flash(engine::SceneObject& other) {
    if (!hitFlashMat) return;
    // An earlier flash is undone first. Otherwise a renderer still wearing hitFlashMat would have
    // it saved as its own material and keep it for good.
    endFlash();
    // The whole hazard: a lamp's foot is touched, the lamp flashes.
    engine::SceneObject* hazard = &other;
    while (hazard->parent() && hazard->parent()->compareTag("FailObject")) hazard = hazard->parent();
    std::vector<engine::MeshRenderer*> renderers;
    collectRenderers(*hazard, renderers);
    for (engine::MeshRenderer* r : renderers) {
        flashed_.push_back({engine::Ref<engine::MeshRenderer>(*r), r->material});
        r->material = hitFlashMat;
    }
    flashEnds_ = engine::Time::time() + kFlashSeconds;
}

// Gives a material back only where the renderer still exists and still wears hitFlashMat, so one
// changed during the flash keeps its newer material.
void Crash::endFlash() {
    for (Flashed& f : flashed_)
        if (engine::MeshRenderer* r = f.renderer.tryGet(); r && r->material == hitFlashMat) r->material = f.material;
    flashed_.clear();
}

void Crash::lateUpdate() {
    const double now = engine::Time::time();
    // Comes before the body check, so a flash also ends on a car without carBody.
    if (!flashed_.empty() && now >= flashEnds_) endFlash();
    engine::SceneObject* body = carBody.tryGet();
    // A negative pitchStart_ means no nod is running, and the body's rotation is then left
    // untouched.
    if (!body || pitchStart_ < 0) return;
    const double t = now - pitchStart_;
    float angle = 0;
    if (t < kPitchSeconds) {
        // A damped nod: in, back past level, settled.
        angle = pitchDegrees_ * static_cast<float>(std::exp(-t * 6.0) * std::cos(t * 14.0));
    } else {
        // Reached once per nod: angle is still 0, so the line below sets the body exactly level
        // and later frames return early.
        pitchStart_ = -1;
    }
    // Replaces the whole local rotation, so any other turn given to the body is lost while it
    // nods. A 4 degree hit starts at 4, crosses level after about 0.11 s and is near -1 at 0.22 s.
    body->transform().localRotation = glm::angleAxis(glm::radians(angle), glm::vec3(1, 0, 0));
}

void Crash::failLevel(double failScreenDelay) {
    // Set now rather than with the screen: during the delay it already stops further hits, the
    // parking goal and a second failure from update.
    FAIL = true;
    manager().objstodeactive[0]->setActive(false);
    invoke("failfunc", failScreenDelay);
}

void Crash::update() {
    // failLevel sets FAIL, so a car that keeps falling passes this test once and does not queue
    // the failure again each frame.
    if (FAIL || Complete::COMPLETE || transform().position().y >= fallenBelow) return;
    // No hit to show: the level simply ends as a failure.
    isColliding = false;
    failLevel(kFallFailDelay);
}

void Crash::onTriggerEnter(engine::Collider& other) {
    engine::SceneObject& t = other.object();
    if (t.compareTag("Coin")) {
        engine::guard("Crash.coin", [&] {
            // The coin is hidden by its renderers, not deactivated, so that its effect (child 0)
            // and its sound can still play.
            component<engine::MeshRenderer>(t, "mesh renderer").setEnabled(false);
            component<engine::MeshRenderer>(child(t, 1), "mesh renderer").setEnabled(false);
            engine::SceneObject& effect = child(t, 0);
            if (!effect.activeSelf()) effect.setActive(true);
            component<engine::ParticleEffect>(effect, "particle effect").play();
            // Taken once.
            disableBox(t);
            if (readInt(keys::sfx) == 1) component<engine::AudioSource>(t, "audio source").play();
        });
    }

    // Free drive has no lessons and no goal to find: the props' own
    // mechanics (gates, lifts, see-through containers) still work.
    const bool lesson = t.compareTag("DirectionDemo") || t.compareTag("BrakeDemo") || t.compareTag("handactive") ||
                        t.compareTag("FirstParking");
    // Placed after the coin block, so coins are still collected in free drive.
    if (MainManager::freeDrive && lesson) return;

    if (t.compareTag("DirectionDemo")) {
        manager().enableDirectionDemo();
    } else if (t.compareTag("BrakeDemo")) {
        manager().enableBrakeDemo();
        component<activatorDeactivator>(t, "activatorDeactivator").activator();
    } else if (t.compareTag("ContainerUp")) {
        // The car is held by heavy drag while the lift plays. enablePlayerMovement frees it after
        // 2 s and enableGear gives the gears back 3 s later, 5 s in all.
        setCarDrag(kHeldDrag);
        component<engine::Animation>(t, "animation").play();
        child(t, 0).setActive(true);
        // Fires once.
        t.setTag("Untagged");
        manager().gearSlider->interactable = false;
        invoke("enablePlayerMovement", 2);
    } else if (t.compareTag("MoveCar") || t.compareTag("gateopn")) {
        if (engine::SceneObject* parent = t.parent())
            if (auto* animation = parent->get<engine::Animation>()) animation->play();
        // Only the trigger goes; the animation sits on the parent and plays on.
        t.setActive(false);
    } else if (t.compareTag("Container")) {
        auto& renderer = component<engine::MeshRenderer>(t, "mesh renderer");
        // Kept so that onTriggerExit can put it back when the car leaves.
        basicMaterial = renderer.material;
        renderer.material = transparentMat;
    } else if (t.compareTag("AnimationTrigger")) {
        engine::SceneObject* parent = t.parent();
        // The first match wins: the prop's own Animation, then the parent's, then the parent's
        // Animator. Only the second case also hides the hand that "handactive" shows on level 2.
        if (auto* own = t.get<engine::Animation>()) {
            own->play();
        } else if (auto* parentAnimation = parent ? parent->get<engine::Animation>() : nullptr) {
            parentAnimation->play();
            if (readInt(keys::LEVELNUMBER) == 2 && manager().hands[1]->activeSelf())
                manager().hands[1]->setActive(false);
        } else if (auto* animator = parent ? parent->get<engine::Animator>() : nullptr) {
            animator->setEnabled(true);
        }
        disableBox(t);
    } else if (t.compareTag("handactive")) {
        // The same tag gives a different lesson by level; on levels without a case nothing happens
        // and the volume stays active.
        switch (readInt(keys::LEVELNUMBER)) {
        case 2: manager().hands[1]->setActive(true); break; // stays armed
        case 4:
            manager().enableDirectionDemo();
            disableBox(t);
            break;
        case 5:
            manager().enableDirectionDemoRight();
            disableBox(t);
            break;
        default: break;
        }
    } else if (t.compareTag("FirstParking")) {
        need(find_parking_panel.get(), "find_parking_panel").setActive(true);
        disableBox(t);
        child(t, 0).setActive(true);
        child(t, 1).setActive(false);
        // Stops the car while the panel is read; false_find_parking_panel hides it and restores
        // the drag after 3 s.
        setCarDrag(kHeldDrag);
        invoke("false_find_parking_panel", 3);
    }
}

void Crash::onTriggerExit(engine::Collider& other) {
    engine::SceneObject& t = other.object();
    if (t.compareTag("Container")) component<engine::MeshRenderer>(t, "mesh renderer").material = basicMaterial;
}

void Crash::enableCollision() { isColliding = true; }

void Crash::enablePlayerMovement() {
    engine::guard("Crash.enablePlayerMovement", [&] {
        setCarDrag(kReleasedDrag);
        invoke("enableGear", 3);
    });
}

void Crash::enableGear() {
    engine::guard("Crash.enableGear", [&] { manager().gearSlider->interactable = true; });
}

void Crash::false_find_parking_panel() {
    engine::guard("Crash.false_find_parking_panel", [&] {
        find_parking_panel->setActive(false);
        setCarDrag(kReleasedDrag);
    });
}

void Crash::false_directionhand() {
    engine::guard("Crash.false_directionhand", [&] { manager().hands[2]->setActive(false); });
}

void Crash::failfunc() {
    engine::guard("Crash.failfunc", [&] {
        LevelController& gm = manager();
        gm.GpPannels[1]->setActive(true);
        gm.drovik_Cam->setActive(false);
        gm.completeCam->setActive(false);
        AnalyticsManager::analytics->levelFailAnalytics();
        // Both delays count from the failure screen: ads at 0.2 s, then failDummyPanel is hidden
        // at 0.3 s.
        invoke("callFailAd", 0.2);
        invoke("deactiveFailDummy", 0.3);
    });
}

void Crash::callFailAd() {
    engine::guard("Crash.callFailAd", [&] {
        Ads_Manager& ads = *Ads_Manager::Instance;
        ads.ShowSmallBannerTopLeft();
        ads.ShowLargeBannerTopRight();
        ads.ShowSmallPlexaBannerLevels();
        ads.ShowLargePlexaBannerBL();
        // The first level shows the banners but not this ad.
        if (readInt(keys::LEVELNUMBER) != 1) ads.Show_Vantro_Plexa();
    });
}

void Crash::deactiveFailDummy() {
    engine::guard("Crash.deactiveFailDummy", [&] { manager().failDummyPanel->setActive(false); });
}

} // namespace game
