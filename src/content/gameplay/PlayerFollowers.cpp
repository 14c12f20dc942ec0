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

// Shown in the middle of a frame (by the completion's sequence), the camera
// draws that frame before its first late update: it takes its place at once,
// or that frame is seen from wherever it was built, level with the ground.
void OrbitPlayer::onActiveChanged() {
    angle_ = 200.0f;
    if (object().activeInHierarchy()) place();
}

void OrbitPlayer::lateUpdate() {
    angle_ += degreesPerSecond * static_cast<float>(engine::Time::unscaledDeltaTime());
    place();
}

void OrbitPlayer::place() {
    engine::SceneObject* car = player();
    if (!car) return;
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
