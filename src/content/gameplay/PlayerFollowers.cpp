#include "content/gameplay/PlayerFollowers.h"

#include "engine/core/SceneObject.h"
#include "engine/time/Time.h"
#include "game/gameplay/GameManager.h"
#include "platform/VehicleController.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace content::gameplay {
namespace {

engine::SceneObject* player() {
    auto* gm = game::GameManager::instance.tryGet();
    return gm ? gm->Player.tryGet() : nullptr;
}

} // namespace

void FollowCameraTarget::lateUpdate() {
    auto* cam = object().get<platform::VehicleController::FollowCamera>();
    engine::SceneObject* car = player();
    if (cam && car && cam->target() != car) cam->setTarget(car);
}

void OrbitPlayer::onActiveChanged() { angle_ = 200.0f; }

void OrbitPlayer::lateUpdate() {
    engine::SceneObject* car = player();
    if (!car) return;
    angle_ += degreesPerSecond * static_cast<float>(engine::Time::unscaledDeltaTime());
    const glm::vec3 target = car->transform().position() + glm::vec3(0, 0.8f, 0);
    const float a = glm::radians(angle_);
    const glm::vec3 eye = target + glm::vec3(std::sin(a) * radius, height, std::cos(a) * radius);
    transform().setPosition(eye);
    transform().setRotation(glm::quatLookAtLH(glm::normalize(target - eye), glm::vec3(0, 1, 0)));
}

void StickToPlayer::lateUpdate() {
    if (engine::SceneObject* car = player()) transform().setPosition(car->transform().position() + offset);
}

} // namespace content::gameplay
