/*
 * Presses, drags and releases numbered fingers on the UI, as pointer events with the id firstId_ +
 * n. The map down_ keeps each pressed finger's control and last point, and a press is recorded and
 * sent only when TouchReach accepts it.
 */
#include "content/gameplay/Fingers.h"

#include "engine/loop/Engine.h"
#include "engine/ui/TouchReach.h"
#include "engine/ui/Ui.h"

namespace content {

engine::TouchReach Fingers::hold(int n, engine::SceneObject& control, glm::vec2 at) {
    if (auto it = down_.find(n); it != down_.end()) {
        if (it->second.control.tryGet() == &control && control.activeInHierarchy()) {
            move(n, at);
            return engine::TouchReach{engine::TouchReach::Verdict::Reaches};
        }
        // On another control, or its own is gone or hidden: release first, so the UI gets an up
        // before the next down. If the new press is then refused, the finger stays up.
        lift(n);
    }
    const engine::TouchReach reach = engine::TouchReach::at(control, at);
    if (!reach.reaches()) return reach;
    down_[n] = Finger{engine::Ref<engine::SceneObject>(control), at};
    engine::Ui::pointerDown(firstId_ + n, at);
    return reach;
}

engine::TouchReach Fingers::hold(int n, engine::SceneObject& control) {
    return hold(n, control, engine::Ui::rectOf(control).centre());
}

void Fingers::move(int n, glm::vec2 to) {
    auto it = down_.find(n);
    if (it == down_.end() || it->second.at == to) return;
    it->second.at = to;
    engine::Ui::pointerMove(firstId_ + n, to);
}

void Fingers::lift(int n) {
    auto it = down_.find(n);
    if (it == down_.end()) return;
    // Copied before the erase, which invalidates the iterator.
    const glm::vec2 at = it->second.at;
    down_.erase(it);
    if (engine::Engine::running()) engine::Ui::pointerUp(firstId_ + n, at);
}

void Fingers::liftAll() {
    while (!down_.empty()) lift(down_.begin()->first);
}

bool Fingers::isDown(int n) const { return down_.count(n) > 0; }

engine::SceneObject* Fingers::on(int n) const {
    auto it = down_.find(n);
    return it == down_.end() ? nullptr : it->second.control.tryGet();
}

glm::vec2 Fingers::at(int n) const {
    auto it = down_.find(n);
    // Also a valid point, so isDown tells the two apart.
    return it == down_.end() ? glm::vec2(0.0f) : it->second.at;
}

} // namespace content
