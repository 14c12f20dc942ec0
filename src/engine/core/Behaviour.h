#pragma once
// A component with lifecycle steps. The engine calls them in this order:
//
//   wake-up     once, when the object first becomes shown (also while the
//               behaviour is disabled). Within one scene load every wake-up
//               runs before any start, in object creation and component order.
//   start       once, before the behaviour's first frame, and only while it
//               is enabled and shown; a behaviour enabled later starts then.
//               Copies made during play wake at once and start a frame later.
//   update      every frame while enabled and shown
//   lateUpdate  every frame, after update, deferred calls and sequences
//
// Contact, trigger, focus and pointer steps arrive between them (see Engine).
// Focus changes reach every awake, enabled behaviour on a shown object,
// started or not; one that wakes with a scene load while the application has
// no focus hears onFocusChanged(false) once that scene's wake-ups are done.
// Interface events (press, drag, release, then layout and repaint, every
// frame before physics) reach only behaviours that asked for them.
// Every step runs inside a guard: a failure ends that step only.

#include "engine/core/Component.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Collider;
class Sequence;
struct SequenceHandle;
struct PointerEvent;
struct InterfaceEvent;

class Behaviour : public Component {
public:
    ~Behaviour() override;

    virtual void awake() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onContactEnter(SceneObject& other) {}
    virtual void onTriggerEnter(Collider& other) {}
    virtual void onTriggerExit(Collider& other) {}
    virtual void onFocusChanged(bool hasFocus) {}
    virtual void onPointerEvent(const PointerEvent& event) {}
    virtual void onInterfaceEvent(const InterfaceEvent& event) {}

    // Deferred calls of this behaviour's own operations, by name, after a
    // delay in game time.
    void invoke(std::string_view name, double delaySeconds);
    void invokeRepeating(std::string_view name, double delaySeconds, double periodSeconds);
    void cancelInvoke(std::string_view name);
    void cancelInvoke();
    bool isInvoking(std::string_view name) const;

    // Runs the named operation now (inside a guard). False when unknown.
    bool callByName(std::string_view name);
    bool answersTo(std::string_view name) const;

    SequenceHandle startSequence(Sequence sequence);
    void stopSequence(SequenceHandle& handle); // clears the handle
    void stopAllSequences();

    bool started() const { return started_; }
    bool receivesInterfaceEvents() const { return interfaceEvents_; }
    // The class name used in log lines; set by answerAs().
    const std::string& className() const { return className_; }

protected:
    // Declares an operation that deferred calls and button bindings may name.
    void answer(std::string name, std::function<void()> operation);
    void answerAs(std::string className) { className_ = std::move(className); }
    // Asks for the interface event stream (onInterfaceEvent).
    void receiveInterfaceEvents() { interfaceEvents_ = true; }

private:
    friend class Scene;
    friend class Engine;
    void wake() final;
    bool started_ = false;
    bool interfaceEvents_ = false;
    std::string className_ = "Behaviour";
    std::vector<std::pair<std::string, std::function<void()>>> operations_;
};

} // namespace engine
