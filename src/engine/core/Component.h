#pragma once
// A part attached to one scene object. It can be switched on and off on its
// own: disabling one component (an image, a collider) leaves the object
// active.

#include "engine/core/Object.h"

namespace engine {

class SceneObject;
class Transform;

class Component : public Object {
public:
    ~Component() override = default;

    SceneObject& object() const { return *owner_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled, and its object and every parent are shown.
    bool isActiveAndEnabled() const;

    // Engine hooks, for the engine's own components (renderers, colliders,
    // audio). Game behaviours use the lifecycle steps of Behaviour instead.
    virtual void wake() {}
    virtual void onEnabledChanged() {}
    virtual void onActiveChanged() {}
    // Called once a frame after the late-frame step when wantsTick() is true.
    virtual bool wantsTick() const { return false; }
    virtual void tick(double gameDelta, double realDelta) {}

    bool awoken() const { return awoken_; }

private:
    friend class SceneObject;
    friend class Scene;
    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
};

} // namespace engine
