/*
 * Guides the player to the parking bay. Each frame lateUpdate() projects the goal's position into
 * the view of the drawing camera. A bay well inside the screen has its marking pulse between two
 * colours; otherwise an arrow is placed at the edge of a screen band, with its direction and the
 * car's distance. When play is over or something needed is absent, the arrow is hidden. pulsing_
 * records that the marking's colour was changed here and has to be put back.
 */
#include "game/gameplay/BayPointer.h"

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiRect.h"
#include "game/level/LevelController.h"
#include "game/props/Complete.h"
#include "game/props/Crash.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game {

namespace {

// The renderer's choice: the enabled camera of the highest depth on a shown object.
const engine::Camera* drawingCamera(const engine::Scene& scene) {
    const engine::Camera* best = nullptr;
    for (const auto& object : scene.objects()) {
        if (object->destroying() || !object->activeInHierarchy()) continue;
        for (const auto& component : object->components()) {
            const auto* camera = dynamic_cast<const engine::Camera*>(component.get());
            // The comparison is strict, so of two cameras with equal depth the first one found
            // wins.
            if (camera && camera->enabled() && (!best || camera->depth > best->depth)) best = camera;
        }
    }
    return best;
}

// Past this share of the half screen the bay counts as off it: a bay at the
// very edge is hard to see.
constexpr float kOnScreenShare = 0.9f;

} // namespace

BayPointer::BayPointer() { answerAs("BayPointer"); }

void BayPointer::lateUpdate() {
    const Complete* goal = Complete::inPlay.tryGet();
    LevelController* level = LevelController::current.tryGet();
    const engine::Camera* camera = drawingCamera(object().scene());
    const bool over = Complete::COMPLETE || Crash::FAIL;
    // The order matters: goal and level are tested for null before the later terms use them.
    if (over || !goal || !goal->object().activeInHierarchy() || !level || !level->Player.alive() || !camera) {
        if (arrow.alive()) arrow->setActive(false);
        // The completion paints the marking green: leave it to that.
        if (pulsing_ && !Complete::COMPLETE && marking) marking->color = calm;
        pulsing_ = false;
        onScreen_ = false;
        return;
    }

    const glm::vec3 bay = goal->object().transform().position();
    const engine::Transform& view = camera->transform();
    // Moves the bay into camera space: x to the right, y up and z ahead, so a negative z lies
    // behind the camera.
    const glm::vec3 local = glm::inverse(view.rotation()) * (bay - view.position());
    const engine::Rect screen = engine::Ui::screen();
    // A screen without height would divide by zero, so 16:9 is assumed.
    const float aspect = screen.h > 0 ? screen.w / screen.h : 16.0f / 9.0f;
    const float tanV = std::tan(glm::radians(camera->fieldOfView * 0.5f));
    // The wider of two half-widths is used. At 60 degrees and 16:9, tanV is 0.577 and tanH 1.026;
    // on a narrow screen the camera's minimum horizontal angle can take over.
    const float tanH = std::max(tanV * aspect, std::tan(glm::radians(camera->minHorizontalFieldOfView * 0.5f)));
    glm::vec2 onView{0};
    // Scaled so that the screen's edges lie at -1 and 1, with y turned to grow downwards. With
    // tanH 1.026, a bay 10 ahead and 5.13 to the right gets x = 0.5. Nearer than the clip plane
    // the division is skipped, as z may be zero or negative.
    if (local.z > camera->nearClip) onView = {local.x / local.z / tanH, -local.y / local.z / tanV};
    onScreen_ = local.z > camera->nearClip && std::abs(onView.x) < kOnScreenShare && std::abs(onView.y) < kOnScreenShare;

    if (onScreen_) {
        if (arrow.alive()) arrow->setActive(false);
        if (marking) {
            pulseTime_ += engine::Time::deltaTime();
            // Maps the sine from -1..1 to 0..1, one cycle every pulseSeconds. A new pulse starts
            // at 0.5, halfway between calm and bright, and is fully bright a quarter cycle later.
            const float k = 0.5f + 0.5f * std::sin(static_cast<float>(pulseTime_) * 6.2831853f / pulseSeconds);
            marking->color = {calm.r + (bright.r - calm.r) * k, calm.g + (bright.g - calm.g) * k,
                              calm.b + (bright.b - calm.b) * k, calm.a + (bright.a - calm.a) * k};
            pulsing_ = true;
        }
        return;
    }
    if (pulsing_ && marking) marking->color = calm;
    pulsing_ = false;
    // The next pulse starts from the same point of the cycle, whenever the bay comes back into
    // view.
    pulseTime_ = 0;
    if (!arrow.alive()) return;

    // Which way on the screen: straight from the view, and for a bay behind
    // the camera, down and to its side.
    glm::vec2 dir = local.z > camera->nearClip ? onView : glm::vec2(local.x, std::abs(local.z) + std::max(0.0f, -local.y));
    // A vector of almost no length has no direction to normalise, so the arrow points down.
    if (glm::length(dir) < 1e-5f) dir = {0, 1};
    dir = glm::normalize(dir);
    // From the band's centre to its edge along that way.
    const glm::vec2 lo{band.x, band.y}, hi{screen.w - band.z, screen.h - band.w};
    // The half size is at least 1 in each axis, so margins wider than the screen still leave a
    // positive reach.
    const glm::vec2 centre = (lo + hi) * 0.5f, half = glm::max((hi - lo) * 0.5f, glm::vec2(1));
    // The side met first limits the reach. With half sizes 400 and 200 and direction (0.8, 0.6),
    // the sides lie 500 and 333 away, so the arrow sits 333 out, on the lower edge. An axis with
    // almost no movement counts as unlimited.
    const float reach = std::min(std::abs(dir.x) > 1e-5f ? half.x / std::abs(dir.x) : 1e9f,
                                 std::abs(dir.y) > 1e-5f ? half.y / std::abs(dir.y) : 1e9f);
    const glm::vec2 at = centre + dir * reach;
    arrow->setActive(true);
    if (auto* rect = arrow->get<engine::UiRect>()) rect->position = at;
    // The larger component chooses among four symbols, with ties going to left or right; the
    // position still follows the exact direction.
    if (arrowImage.alive())
        arrowImage->symbol = std::abs(dir.x) >= std::abs(dir.y) ? (dir.x > 0 ? "arrow-right" : "arrow-left")
                                                                 : (dir.y > 0 ? "arrow-down" : "arrow-up");
    if (distanceText.alive()) {
        const glm::vec3 car = level->Player->transform().position();
        // Measured on the ground, ignoring height: 3 along x and 4 along z read as 5 m.
        const float metres = glm::length(glm::vec2(bay.x - car.x, bay.z - car.z));
        distanceText->text = std::to_string(static_cast<int>(std::lround(metres))) + " m";
    }
}

} // namespace game
