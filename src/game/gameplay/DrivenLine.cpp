#include "game/gameplay/DrivenLine.h"

#include "engine/core/Guard.h"
#include "engine/core/SceneObject.h"
#include "game/gameplay/GameManager.h"
#include "game/props/Complete.h"
#include "game/props/Crash.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace game {

// The level's space from the placement GameManager built it with; the
// first point is where the car stands at the start.
bool DrivenLine::begin() {
    if (!GameManager::instance.alive()) return false;
    const GameManager& gm = *GameManager::instance;
    if (!gm.Player.alive() || gm.currentLevel < 1 || static_cast<std::size_t>(gm.currentLevel) > gm.levelsPosition.size())
        return false;
    const GameManager::Placement& at = gm.levelsPosition[static_cast<std::size_t>(gm.currentLevel - 1)];
    origin_ = at.position;
    toLevel_ = glm::mat3_cast(glm::inverse(at.rotation));
    points_.clear();
    length_ = reverseLength_ = 0;
    const glm::vec3 p = toLevel_ * (gm.Player->transform().position() - origin_);
    points_.push_back({{p.x, p.z}, false});
    lastStep_ = points_.back().xz;
    step_ = spacing;
    staleEnd_ = Complete::COMPLETE || Crash::FAIL;
    begun_ = true;
    return true;
}

void DrivenLine::update() {
    if (done_) return;
    engine::guard("DrivenLine.update", [&] {
        if (!begun_ && !begin()) return;
        const GameManager& gm = *GameManager::instance;
        if (!gm.Player.alive()) return;
        const engine::Transform& car = gm.Player->transform();
        const glm::vec3 p = toLevel_ * (car.position() - origin_);
        const glm::vec3 f = toLevel_ * car.forward();
        const glm::vec2 at(p.x, p.z);
        // The flags of the level before keep until this level's goal
        // starts, a frame after the level is built.
        const bool flags = Complete::COMPLETE || Crash::FAIL;
        if (!flags) staleEnd_ = false;
        const bool ended = flags && !staleEnd_;
        // At the end, a last point where the car came to rest, however short the way.
        constexpr float kRest = 0.05f;
        if (glm::distance(at, lastStep_) >= (ended ? kRest : step_)) measure(at, {f.x, f.z});
        if (glm::distance(at, points_.back().xz) >= (ended ? kRest : spacing)) points_.push_back({at, backwards_});
        if (points_.size() > maxPoints) thin();
        if (ended) done_ = true;
    });
}

// The way is counted in steps of the first spacing, however thin the
// points have become, so a long drive measures as a short one would.
void DrivenLine::measure(glm::vec2 at, glm::vec2 forward) {
    const glm::vec2 step = at - lastStep_;
    const float metres = glm::length(step);
    backwards_ = glm::dot(step, forward) < 0.0f;
    length_ += metres;
    if (backwards_) reverseLength_ += metres;
    lastStep_ = at;
}

// Keeps the first, the last and every other point between; a dropped
// point's direction passes to the one after it if it was backwards.
void DrivenLine::thin() {
    std::vector<Point> kept;
    kept.reserve(points_.size() / 2 + 2);
    kept.push_back(points_.front());
    for (std::size_t i = 2; i < points_.size(); i += 2) {
        Point p = points_[i];
        p.reversing = p.reversing || points_[i - 1].reversing;
        kept.push_back(p);
    }
    if (points_.size() % 2 == 0) kept.push_back(points_.back());
    points_ = std::move(kept);
    spacing *= 2;
}

} // namespace game
