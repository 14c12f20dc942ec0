#include "content/gameplay/CarEffects.h"

#include "drive/Car.h"
#include "drive/TyreSqueal.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/assets/Material.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace content::gameplay {
namespace {

// How dark a fresh mark is (its alpha), how hard the tyres must be working
// in a turn (drive::TyreSqueal's target) to leave one, and how hard for a
// puff of smoke as a stop begins.
constexpr float kMarkAlpha = 0.55f;
constexpr float kSlideFrom = 0.3f;
constexpr float kSmokeFrom = 0.5f;
constexpr float kMarkBrakingFromKmh = 9.0f;

} // namespace

int CarEffects::liveMarks() const {
    return static_cast<int>(std::count_if(ages_.begin(), ages_.end(), [](const Mark& m) { return m.age >= 0; }));
}

void CarEffects::lay(int wheel, float width) {
    const drive::Car* car = object().get<drive::Car>();
    engine::SceneObject* w = car ? car->wheel(wheel) : nullptr;
    if (!w || marks.count() == 0) return;
    const glm::vec3 at = w->transform().position();
    const float ground = at.y - car->tuning().wheelRadius + 0.012f;
    if (!trail_[wheel]) {
        trail_[wheel] = true;
        lastX_[wheel] = at.x;
        lastZ_[wheel] = at.z;
        lastY_[wheel] = ground;
        return;
    }
    const glm::vec2 from(lastX_[wheel], lastZ_[wheel]), to(at.x, at.z);
    const float length = glm::length(to - from);
    if (length < markStep) return;
    const int i = next_;
    next_ = (next_ + 1) % marks.count();
    engine::SceneObject& quad = *marks[i];
    const glm::vec2 mid = (from + to) * 0.5f;
    quad.transform().localPosition = {mid.x, (ground + lastY_[wheel]) * 0.5f, mid.y};
    quad.transform().localRotation = glm::angleAxis(std::atan2(to.x - from.x, to.y - from.y), glm::vec3(0, 1, 0));
    quad.transform().localScale = {width, 1.0f, length + 0.04f};
    if (static_cast<std::size_t>(i) < markLooks.size()) markLooks[static_cast<std::size_t>(i)]->color.a = kMarkAlpha;
    if (!quad.activeSelf()) quad.setActive(true);
    ages_[static_cast<std::size_t>(i)].age = 0;
    lastX_[wheel] = at.x;
    lastZ_[wheel] = at.z;
    lastY_[wheel] = ground;
}

void CarEffects::update() {
    if (ages_.size() != static_cast<std::size_t>(marks.count())) ages_.assign(static_cast<std::size_t>(marks.count()), {});
    const float dt = static_cast<float>(engine::Time::deltaTime());
    // Fading: a mark's own material, so only its alpha changes.
    for (std::size_t i = 0; i < ages_.size(); ++i) {
        Mark& m = ages_[i];
        if (m.age < 0) continue;
        m.age += dt;
        const float left = 1.0f - m.age / markLife;
        if (left <= 0) {
            m.age = -1;
            marks[static_cast<int>(i)]->setActive(false);
        } else if (i < markLooks.size()) {
            markLooks[i]->color.a = kMarkAlpha * std::min(1.0f, left * 3.0f);
        }
    }

    const drive::Car* car = object().get<drive::Car>();
    const engine::Rigidbody* body = car ? car->body() : nullptr;
    if (!car || !body || body->isKinematic() || dt <= 0) {
        sliding_ = false;
        for (bool& t : trail_) t = false;
        return;
    }
    const drive::DriveControls controls = car->controls();
    const float speed = car->speedKmh();
    const bool against = (controls.throttle > 0 && speed < -1) || (controls.throttle < 0 && speed > 1);
    const float braking = std::max(controls.brake, against ? std::abs(controls.throttle) : 0.0f);
    const float pull = body->angularVelocity().y * speed / 3.6f;
    drive::TyreSqueal::Input in;
    in.dt = dt;
    in.speedKmh = speed;
    in.sidewaysPull = pull;
    in.braking = braking;
    const float working = drive::TyreSqueal::target(in);
    in.braking = 0;
    const float cornering = drive::TyreSqueal::target(in);
    const bool wasSliding = sliding_;
    // A hard stop marks the road until the car is down to a crawl; a turn
    // while the tyres squeal marks it under the rear pair.
    const bool brakingSlide = braking > 0.5f && std::abs(speed) > kMarkBrakingFromKmh;
    sliding_ = brakingSlide || cornering > kSlideFrom;
    // Braking, all four wheels mark; sliding through a turn, the rear pair.
    const float width = car->tuning().wheelWidth * 0.85f;
    for (int w = 0; w < 4; ++w) {
        const bool marking = sliding_ && (w >= 2 || brakingSlide);
        if (marking) lay(w, width);
        else trail_[w] = false;
    }
    if (!wasSliding && working > kSmokeFrom && braking > 0.5f)
        if (engine::ParticleEffect* puff = smoke.tryGet()) {
            if (!puff->object().activeSelf()) puff->object().setActive(true);
            puff->play();
        }
}

void CarEffects::onContactEnter(engine::SceneObject& other) {
    const drive::Car* car = object().get<drive::Car>();
    engine::ParticleEffect* puff = dust.tryGet();
    if (!car || !puff || car->impactKmh() < dustFromKmh) return;
    // At the end of the car that met it, low, where the bumper is.
    const glm::mat4 world = object().transform().worldMatrix();
    const glm::vec3 nose(world[2]);
    const glm::vec3 toward = other.transform().position() - object().transform().position();
    const float end = glm::dot(toward, nose) >= 0 ? 1.0f : -1.0f;
    const float half = car->tuning().chassisSize.z * 0.5f;
    engine::SceneObject& o = puff->object();
    o.transform().localPosition = {0, 0.1f, end * (half + 0.1f)};
    if (!o.activeSelf()) o.setActive(true);
    puff->burst = static_cast<int>(std::clamp(car->impactKmh(), 8.0f, 36.0f));
    puff->play();
    ++dustBursts_;
}

} // namespace content::gameplay
