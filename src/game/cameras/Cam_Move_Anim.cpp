/*
 * Moves its object from waypoint to waypoint, one step a frame, while the static is_move is set.
 * start() raises that flag and shows the skip button; reaching the last waypoint calls stopCam(),
 * which shows the controls and, 0.01 s later, has activeCAm() turn the follow camera on.
 */
#include "game/cameras/Cam_Move_Anim.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "game/level/LevelController.h"

#include <glm/glm.hpp>

namespace game {

engine::Ref<Cam_Move_Anim> Cam_Move_Anim::instance;
bool Cam_Move_Anim::is_move = false;

namespace {
constexpr float kArrived = 0.05f;

// Never steps past the target: with maxStep 0.5, a target 10 away is approached by 0.5, while one
// 0.3 away is returned exactly. The zero-length test keeps the division from running on two equal
// points.
glm::vec3 moveTowards(glm::vec3 from, glm::vec3 to, float maxStep) {
    const glm::vec3 d = to - from;
    const float len = glm::length(d);
    return len <= maxStep || len == 0.0f ? to : from + d / len * maxStep;
}
} // namespace

Cam_Move_Anim::Cam_Move_Anim() {
    answerAs("Cam_Move_Anim");
    answer("stopCam", [this] { stopCam(); });
    answer("activeCAm", [this] { activeCAm(); });
}

void Cam_Move_Anim::awake() { instance = this; }

void Cam_Move_Anim::start() {
    is_move = true;
    LevelController::current->skipBtn->setActive(true);
}

void Cam_Move_Anim::update() {
    if (!is_move) return;
    engine::Transform& t = object().transform();
    // at() throws on an index outside the list, so an empty waypoint list fails here on the first
    // frame.
    const glm::vec3 target = targets.at(static_cast<std::size_t>(index))->transform().position();
    t.setPosition(moveTowards(t.position(), target, speed * static_cast<float>(engine::Time::deltaTime())));
    if (glm::distance(t.position(), target) < kArrived) {
        if (index == static_cast<int>(targets.size()) - 1) {
            is_move = false;
            stopCam();
        } else {
            ++index;
        }
    }
}

void Cam_Move_Anim::stopCam() {
    object().setActive(false);
    // A flight object without a camera of its own has nothing to switch
    // off; the hand-over still happens, so the player gets the controls.
    if (auto* camera = object().get<engine::Camera>()) camera->setEnabled(false);
    else engine::Log::info("Cam_Move_Anim: the flight object has no camera to switch off");
    LevelController::current->_controls->setActive(true);
    invoke("activeCAm", 0.01);
    // Cleared here as well as in update(), since a stop requested from outside can come before the
    // last waypoint.
    is_move = false;
    LevelController::current->skipBtn->setActive(false);
}

void Cam_Move_Anim::activeCAm() { LevelController::current->completeCam->setActive(true); }

void Cam_Move_Anim::resetStatics() {
    instance.reset();
    is_move = false;
}

} // namespace game
