/*
 * Forwards a collider's changes to the attached physics world, which keeps its record in entry_.
 * With no world attached, setters only store their values. Trigger, enabled and active changes go
 * through refresh() once the collider is awoken, while centre and shape changes go through
 * reshape() and need an entry.
 */
#include "engine/physics/Collider.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {
PhysicsWorld::Impl* world() { return PhysicsWorld::attached() ? &PhysicsWorld::attached()->impl() : nullptr; }
} // namespace

Collider::~Collider() {
    // The world's record points back at this collider, so it has to be dropped before the object
    // is gone.
    if (entry_)
        if (auto* w = world()) w->forget(*this);
}

void Collider::setTrigger(bool trigger) {
    if (trigger_ == trigger) return;
    trigger_ = trigger;
    if (auto* w = world(); w && awoken()) w->refresh(*this);
    // A solid collider turned trigger (or back) is a new volume: the
    // refresh above moved it; nothing else to carry over.
}

void Collider::setCentre(const glm::vec3& centre) {
    if (centre_ == centre) return;
    centre_ = centre;
    shapeChanged();
}

void Collider::shapeChanged() {
    if (auto* w = world(); w && entry_) w->reshape(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    for (SceneObject* o = &object(); o; o = o->parent())
        if (auto* rb = o->get<Rigidbody>()) return rb;
    return nullptr;
}

// An entry can exist with the role Out, so a non-null pointer alone is not enough.
bool Collider::inWorld() const { return entry_ != nullptr && entry_->role != ColliderRole::Out; }

void Collider::syncTransform() {
    if (auto* w = world(); w && entry_) w->syncStatic(*this);
}

void Collider::wake() {
    if (auto* w = world()) w->refresh(*this);
}

void Collider::onEnabledChanged() {
    if (auto* w = world(); w && awoken()) w->refresh(*this);
}

void Collider::onActiveChanged() {
    if (auto* w = world(); w && awoken()) w->refresh(*this);
}

} // namespace engine
