#include "content/gameplay/CarSound.h"

#include "drive/Car.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "engine/ui/Slider.h"
#include "game/record/PlayerRecord.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

namespace content::gameplay {
namespace {

// The pause panel runs the game at a thousandth; the steering lesson's slow
// motion (a tenth) still sounds.
constexpr double stillBelowScale = 0.01;
constexpr float fadeTime = 0.5f;    // seconds for the engine to die away
constexpr double knockGap = 0.25;   // game seconds between two knocks
constexpr float fullHitKmh = 20.0f; // a hit this hard is at full loudness

bool effectsOn() { return game::readInt(game::keys::sfx) == 1; }

void keepPlaying(engine::AudioSource* s, float volume, float pitch) {
    if (!s) return;
    s->setPitch(pitch);
    s->setVolume(volume);
    if (!s->isPlaying()) s->play();
}

void stop(engine::AudioSource* s) {
    if (s && s->isPlaying()) s->stop();
}

// How fast the car was closing on what it touched: its velocity towards the
// nearest point of the other's solid boxes. A touch can be reported a step
// before the physics has stopped the car (impactKmh still small then); a
// wall brushed along the side closes slowly however fast the car goes.
float closingKmh(const drive::Car& car, engine::SceneObject& other) {
    const engine::Rigidbody* body = car.body();
    if (!body) return 0;
    const glm::vec3 from = car.object().transform().position();
    const glm::vec3 velocity = body->velocity();
    float closing = 0;
    for (const engine::Collider* c : other.getAll<engine::Collider>()) {
        if (c->isTrigger()) continue;
        const glm::mat4 world = other.transform().worldMatrix();
        const glm::vec3 local = glm::vec3(glm::inverse(world) * glm::vec4(from, 1));
        const glm::vec3 half = c->shapeSize() * 0.5f;
        const glm::vec3 nearest = glm::clamp(local, c->centre() - half, c->centre() + half);
        glm::vec3 towards = glm::vec3(world * glm::vec4(nearest, 1)) - from;
        towards.y = 0;
        if (glm::length(towards) < 1e-4f) continue;
        closing = std::max(closing, glm::dot(velocity, glm::normalize(towards)) * 3.6f);
    }
    return closing;
}

} // namespace

float CarSound::hitStrength(float impactKmh) {
    return std::clamp((impactKmh - quietestKnockKmh) / (fullHitKmh - quietestKnockKmh), 0.0f, 1.0f);
}

void CarSound::awake() {
    for (auto* loop : {engineLoop.tryGet(), tyreLoop.tryGet(), beeperLoop.tryGet()})
        if (loop) loop->loop = true;
}

void CarSound::silence() {
    stop(engineLoop.tryGet());
    stop(tyreLoop.tryGet());
    stop(beeperLoop.tryGet());
}

void CarSound::onActiveChanged() {
    if (object().activeInHierarchy()) return;
    // A car put away starts again from idle when it is next shown.
    note_.reset();
    tyres_.reset();
    fade_ = 1;
}

void CarSound::update() {
    const drive::Car* car = object().get<drive::Car>();
    if (!car || !effectsOn() || engine::Time::timeScale() < stillBelowScale) {
        silence();
        return;
    }
    const float dt = static_cast<float>(engine::Time::deltaTime());
    const engine::Rigidbody* body = car->body();
    const bool frozen = body && body->isKinematic();
    const bool over = levelOver && levelOver();
    const engine::Slider* gear = gearSlider.tryGet();
    const bool reverse = gear && gear->value() == 1;
    const drive::DriveControls controls = car->controls();
    const float speed = car->speedKmh();

    if (over || frozen) fade_ = std::max(0.0f, fade_ - static_cast<float>(engine::Time::unscaledDeltaTime()) / fadeTime);
    else fade_ = 1;
    note_.update({dt, speed, car->topSpeed(), controls.throttle, controls.brake, reverse, !over && !frozen});

    const bool against = (controls.throttle > 0 && speed < -1) || (controls.throttle < 0 && speed > 1);
    const float braking = std::max(controls.brake, against ? std::abs(controls.throttle) : 0.0f);
    const float turnRate = body ? body->angularVelocity().y : 0.0f;
    tyres_.update({dt, speed, turnRate * speed / 3.6f, frozen ? 0.0f : braking});

    if (fade_ > 0) keepPlaying(engineLoop.tryGet(), engineVolume * note_.loudness() * fade_, note_.pitch());
    else stop(engineLoop.tryGet());

    if (tyres_.level() > 0.02f && !frozen) keepPlaying(tyreLoop.tryGet(), tyreVolume * tyres_.level(), tyres_.pitch());
    else stop(tyreLoop.tryGet());

    if (reverse && !over) keepPlaying(beeperLoop.tryGet(), beeperVolume, 1.0f);
    else stop(beeperLoop.tryGet());

    if (note_.shifted())
        if (engine::AudioSource* tick = shiftTick.tryGet()) {
            tick->setVolume(shiftVolume);
            tick->play();
        }
}

void CarSound::onContactEnter(engine::SceneObject& other) {
    const drive::Car* car = object().get<drive::Car>();
    if (!car) return;
    const float strength = hitStrength(std::max(car->impactKmh(), closingKmh(*car, other)));
    if (other.compareTag("FailObject")) {
        // The hit counter plays it (when the hit counts): only how loud is ours.
        if (engine::AudioSource* hit = hitSound.tryGet()) hit->setVolume(0.3f + 0.7f * strength);
        return;
    }
    if (strength <= 0 || !effectsOn()) return;
    const double now = engine::Time::time();
    if (lastKnock_ >= 0 && now - lastKnock_ < knockGap) return;
    lastKnock_ = now;
    if (engine::AudioSource* k = knock.tryGet()) {
        k->setVolume(knockVolume * (0.25f + 0.75f * strength));
        k->play();
    }
}

} // namespace content::gameplay
