#pragma once
// A hand of touches on the interface, for the autopilot: each finger goes
// down, moves and lifts through the same hit testing and touch routing as a
// player's finger (engine::Ui). A finger goes down only where the touch
// reaches the control it is meant for (engine::TouchReach); otherwise it
// stays up and says why.

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/TouchReach.h"

#include <glm/glm.hpp>
#include <map>

namespace content {

class Fingers {
public:
    explicit Fingers(int firstPointerId) : firstId_(firstPointerId) {}
    ~Fingers() { liftAll(); }
    Fingers(const Fingers&) = delete;
    Fingers& operator=(const Fingers&) = delete;

    // Keeps finger `n` on `control` at `at` (reference units): puts it down
    // when it is up or on another control, moves it when it is already
    // there. Answers whether the finger is on the control, and if not, why
    // (TouchReach::why: covered by what, hidden, locked...). A finger on a
    // control that has since been hidden is lifted.
    engine::TouchReach hold(int n, engine::SceneObject& control, glm::vec2 at);
    engine::TouchReach hold(int n, engine::SceneObject& control);
    // Moves a finger that is down (a drag); nothing when it is up.
    void move(int n, glm::vec2 to);
    void lift(int n);
    void liftAll();

    bool isDown(int n) const;
    engine::SceneObject* on(int n) const;
    glm::vec2 at(int n) const;

private:
    struct Finger {
        engine::Ref<engine::SceneObject> control;
        glm::vec2 at{0.0f};
    };
    int firstId_;
    std::map<int, Finger> down_;
};

} // namespace content
