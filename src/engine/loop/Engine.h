#pragma once
// The running engine: clock, scheduler, scenes and physics, and the frame.
//
// One frame, in order:
//   1. the clock advances (game time = real time x time scale)
//   2. start steps of behaviours that are ready (woken, enabled, shown)
//   2b. interface events to the behaviours that listen: this frame's
//      presses, drags and releases, then a layout and a repaint event
//   3. fixed physics steps on game time; contacts and triggers delivered
//   4. update steps
//   5. due deferred calls, then due sequences
//   6. late-update steps
//   7. engine components tick (animations, value animations, particles)
//   8. end of frame: destroyed objects go, a requested scene load happens
// Input (pointer, focus) is fed in by the platform layer before frame();
// drawing happens after it.

#include "engine/scene/SceneManager.h"

#include <cstdint>
#include <memory>
#include <utility>

namespace engine {

class Clock;
class Scheduler;
class PhysicsWorld;
class Scene;

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current(); // throws when none runs
    static bool running();

    void frame(double realDeltaSeconds);
    void frameNs(std::int64_t realDeltaNs);

    // The window's (or the app's) focus. Behaviours hear the game's focus:
    // the window has it and the screen can be played as it is. Every
    // listening behaviour is told when that changes, and only then.
    void setFocus(bool hasFocus);
    // False while the screen cannot be played as it is (a phone held
    // upright): the game is then out of focus whatever the window says.
    void setScreenPlayable(bool playable);
    bool hasFocus() const { return focus_; }

    Clock& clock() { return *clock_; }
    Scheduler& scheduler() { return *scheduler_; }
    SceneManager& scenes() { return *scenes_; }
    PhysicsWorld& physics() { return *physics_; }
    Scene& persistentScene() { return *persistent_; }
    // The loaded scene; throws before the first load.
    Scene& activeScene();
    bool hasActiveScene() const;

    // Calls f(scene) for the surviving objects' scene, then the loaded one.
    template <typename F>
    void forEachLiveScene(F&& f) {
        scenes_->forEachLiveScene(std::forward<F>(f));
    }

private:
    std::unique_ptr<Clock> clock_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<SceneManager> scenes_;
    void updateFocus();
    bool focus_ = true;
    bool windowFocus_ = true;
    bool screenPlayable_ = true;
};

} // namespace engine
