/*
 * Owns the subsystems of the one engine, publishes them through static attach calls and steps them
 * frame by frame. The constructor claims the runningEngine slot that current() and running() read,
 * and the destructor frees it once the rest is detached. frameNs() runs each step over the
 * persistent scene and the loaded one, and frame() only converts seconds for it. The two focus
 * setters store one input each and leave updateFocus() to decide whether anyone is told.
 */
#include "engine/loop/Engine.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Guard.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/time/Clock.h"
#include "engine/time/Scheduler.h"
#include "engine/time/Time.h"
#include "engine/ui/UiFocus.h"

#include <stdexcept>
#include <vector>

namespace engine {
namespace {
Engine* runningEngine = nullptr;
}

Engine::Engine()
    : clock_(std::make_unique<Clock>()),
      scheduler_(std::make_unique<Scheduler>(*clock_)),
      persistent_(std::make_unique<Scene>(-1, "survivors")),
      physics_(std::make_unique<PhysicsWorld>()),
      scenes_(std::make_unique<SceneManager>(*persistent_, *clock_)) {
    // Throwing here means ~Engine() never runs for the second engine, so the slot stays with the
    // first.
    if (runningEngine) throw std::logic_error("only one engine may run at a time");
    runningEngine = this;
    Time::attach(clock_.get());
    Scheduler::attach(scheduler_.get());
    PhysicsWorld::attach(physics_.get());
    SceneManager::attach(scenes_.get());
    persistent_->activate();
}

Engine::~Engine() {
    // Scenes go first, while the physics world and the clock still exist.
    SceneManager::attach(nullptr);
    scenes_.reset();
    // Must come before physics_.reset(): colliders unregister from the attached world as they die,
    // and the members' reverse declaration order would destroy physics_ first.
    persistent_.reset();
    Scheduler::attach(nullptr);
    scheduler_.reset();
    PhysicsWorld::attach(nullptr);
    physics_.reset();
    Time::attach(nullptr);
    runningEngine = nullptr;
}

Engine& Engine::current() {
    if (!runningEngine) throw std::logic_error("no engine is running");
    return *runningEngine;
}

bool Engine::running() { return runningEngine != nullptr; }

Scene& Engine::activeScene() {
    if (Scene* s = scenes_->active()) return *s;
    throw std::logic_error("no scene is loaded");
}

bool Engine::hasActiveScene() const { return scenes_->activeIndex() >= 0; }

void Engine::frame(double realDeltaSeconds) { frameNs(Clock::toNs(realDeltaSeconds)); }

void Engine::frameNs(std::int64_t realDeltaNs) {
    clock_->advance(realDeltaNs);
    Input::beginFrame();
    guard("interface focus", [] { UiFocus::update(); });
    forEachLiveScene([](Scene& s) { s.runStarts(); });
    // A copy, so the two extra events stay out of Input's own list: two pointer events make a list
    // of four here.
    std::vector<InterfaceEvent> events = Input::pointerEvents();
    events.push_back(InterfaceEvent{InterfaceEvent::Type::Layout, {}});
    events.push_back(InterfaceEvent{InterfaceEvent::Type::Repaint, {}});
    forEachLiveScene([&](Scene& s) { s.deliverInterfaceEvents(events); });
    guard("physics", [&] { physics_->step(Clock::toSeconds(clock_->gameDeltaNs())); });
    forEachLiveScene([](Scene& s) { s.runUpdates(); });
    scheduler_->tick();
    forEachLiveScene([](Scene& s) { s.runLateUpdates(); });
    const double game = Clock::toSeconds(clock_->gameDeltaNs());
    const double real = Clock::toSeconds(clock_->realDeltaNs());
    forEachLiveScene([&](Scene& s) { s.runTicks(game, real); });
    // Takes real time, so a time scale of 0 does not hold audio back.
    AudioSource::device().update(real);
    persistent_->removeDestroyed();
    if (Scene* s = scenes_->active()) s->removeDestroyed();
    scenes_->endOfFrame();
    scheduler_->sweep();
}

void Engine::setFocus(bool hasFocus) {
    windowFocus_ = hasFocus;
    updateFocus();
}

void Engine::setScreenPlayable(bool playable) {
    screenPlayable_ = playable;
    updateFocus();
}

// With both inputs true, setScreenPlayable(false) broadcasts false once; a following
// setFocus(false) returns early, since the result is still false. Regaining focus takes both.
void Engine::updateFocus() {
    const bool now = windowFocus_ && screenPlayable_;
    if (focus_ == now) return;
    focus_ = now;
    scenes_->setFocus(now);
    forEachLiveScene([&](Scene& s) { s.broadcastFocus(now); });
}

} // namespace engine
