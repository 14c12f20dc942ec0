// Contacts and triggers: what Bullet's manifolds say after a step, turned
// into enter and leave events that match what the eye sees, and their
// delivery to behaviours.

#include "engine/core/Behaviour.h"
#include "engine/core/Guard.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <algorithm>
#include <map>
#include <set>

namespace engine {
namespace {

// When two solids touch and when they have parted. A pair starts touching at
// real penetration (a contact point below zero). It stays one touch while
// Bullet reports a point of the pair closer than separationGap or, when
// Bullet has dropped or thinned out the pair's manifold (it re-creates the
// contact of resting bodies every few tenths of a second), while the shapes
// themselves are closer than that. Only a gap above it for separationSteps
// steps in a row ends the touch: a car resting or pushing against a wall is
// one touch for as long as it stays there; backing off is the end of it.
constexpr btScalar separationGap = 0.05f;
constexpr int separationSteps = 5;
// A collider inside a trigger leaves it the same way: once its shape has
// been clear of the trigger by more than this for separationSteps steps, so
// a body resting on a trigger's face does not flicker in and out.
constexpr btScalar triggerLeaveGap = 0.02f;

// What a touch is between: a body as a whole, or one static collider.
const void* owner(const ColliderEntry* e) { return e->role == ColliderRole::Part ? static_cast<const void*>(e->body) : e; }

bool sameOwners(const PhysicsWorld::Impl::Pair& p, const PhysicsWorld::Impl::Pair& q) {
    const void *a = owner(p.first), *b = owner(p.second), *c = owner(q.first), *d = owner(q.second);
    return (a == c && b == d) || (a == d && b == c);
}

BodyEntry* bodyOf(const ColliderEntry* e) { return e->role == ColliderRole::Part ? e->body : nullptr; }

// How far any point of a collider's shape may have moved in this step, or
// infinity when that is not known (an animated static, a trigger).
btScalar travel(const ColliderEntry* e, btScalar dt) {
    switch (e->role) {
    case ColliderRole::Part: {
        const btRigidBody& b = *e->body->body;
        if (e->body->teleported || b.isKinematicObject()) return BT_LARGE_FLOAT;
        if (!b.isActive()) return 0;
        btVector3 centre;
        btScalar radius;
        e->shape->getBoundingSphere(centre, radius);
        const btScalar reach = (e->local * centre).length() + radius; // from the body's centre of mass
        return (b.getLinearVelocity().length() + b.getAngularVelocity().length() * reach) * dt;
    }
    case ColliderRole::Static: return e->watched ? BT_LARGE_FLOAT : 0;
    default: return BT_LARGE_FLOAT;
    }
}
} // namespace

btScalar PhysicsWorld::Impl::gap(const ColliderEntry& a, const ColliderEntry& b) const {
    if (!a.shape || !b.shape || a.role == ColliderRole::Out || b.role == ColliderRole::Out) return BT_LARGE_FLOAT;
    const btTransform ta = worldPose(a), tb = worldPose(b);
    btGjkEpaSolver2::sResults r;
    // GJK measures the shapes without their margins, which sit inside them.
    if (!btGjkEpaSolver2::Distance(a.shape.get(), ta, b.shape.get(), tb, tb.getOrigin() - ta.getOrigin(), r)) return 0;
    return std::max<btScalar>(0, r.distance - a.shape->getMargin() - b.shape->getMargin());
}

void PhysicsWorld::Impl::collectEvents() {
    PairSet penetrating, close, overlapping, nearTrigger;
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        for (int k = 0; k < points; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            const btScalar d = pt.getDistance();
            ColliderEntry* a = colliderAt(m->getBody0(), pt.m_index0);
            ColliderEntry* b = colliderAt(m->getBody1(), pt.m_index1);
            if (!a || !b || a == b) continue;
            const bool ta = a->role == ColliderRole::Trigger, tb = b->role == ColliderRole::Trigger;
            if (ta || tb) {
                if (ta && tb) continue;
                ColliderEntry* trigger = ta ? a : b;
                ColliderEntry* other = ta ? b : a;
                // A trigger riding on a body does not see that body.
                if (other->role == ColliderRole::Part && trigger->collider->attachedRigidbody() == other->body->rigidbody)
                    continue;
                if (d < 0) overlapping.insert({trigger, other});
                else if (d < triggerLeaveGap) nearTrigger.insert({trigger, other});
            } else {
                const Pair p = a < b ? Pair{a, b} : Pair{b, a};
                if (d < 0) penetrating.insert(p);
                else if (d < separationGap) close.insert(p);
            }
        }
    }

    // Solids. A pair whose shapes cannot have moved past the margin since
    // they were last measured close is not measured again.
    const btScalar dt = static_cast<btScalar>(PhysicsWorld::fixedStep);
    for (auto it = touching.begin(); it != touching.end();) {
        const Pair& p = it->first;
        Touch& t = it->second;
        bool near = penetrating.count(p) || close.count(p);
        if (near) {
            t.slack = 0;
        } else {
            t.slack -= travel(p.first, dt) + travel(p.second, dt);
            if (t.slack > 0) {
                near = true;
            } else {
                const btScalar g = gap(*p.first, *p.second);
                near = g < separationGap;
                t.slack = near ? separationGap - g : 0;
            }
        }
        if (near) {
            t.apartSteps = 0;
            ++it;
        } else if (++t.apartSteps >= separationSteps) {
            it = touching.erase(it); // apart for long enough
        } else {
            ++it;
        }
    }
    for (BodyEntry* b : liveBodies) b->teleported = false;
    for (const Pair& p : penetrating) {
        if (touching.count(p)) continue;
        // A second collider of a body meeting the same thing is the same touch.
        const bool known = std::any_of(touching.begin(), touching.end(), [&](const auto& t) { return sameOwners(t.first, p); });
        touching.emplace(p, Touch{});
        if (!known) events.push_back({EventKind::Contact, p.first->ref, p.second->ref});
    }

    // Triggers. A body's own object hears a trigger once: when its first
    // collider goes in and when its last one comes out.
    using BodyKey = std::pair<ColliderEntry*, BodyEntry*>;
    auto counts = [&] {
        std::map<BodyKey, int> n;
        for (const auto& [p, quiet] : inside)
            if (BodyEntry* b = bodyOf(p.second)) ++n[{p.first, b}];
        return n;
    };
    const std::map<BodyKey, int> before = counts();
    std::vector<Pair> entered, left;
    for (auto it = inside.begin(); it != inside.end();) {
        const Pair& p = it->first;
        if (overlapping.count(p) || nearTrigger.count(p) || gap(*p.first, *p.second) < triggerLeaveGap) {
            it->second = 0;
            ++it;
        } else if (++it->second >= separationSteps) {
            left.push_back(p);
            it = inside.erase(it);
        } else {
            ++it;
        }
    }
    for (const Pair& p : overlapping)
        if (inside.emplace(p, 0).second) entered.push_back(p);
    const std::map<BodyKey, int> after = counts();
    std::set<BodyKey> told;
    for (const Pair& p : entered) {
        BodyEntry* b = bodyOf(p.second);
        const BodyKey key{p.first, b};
        const bool bodyToo = !b || (!before.count(key) && told.insert(key).second);
        events.push_back({EventKind::TriggerEnter, p.first->ref, p.second->ref, bodyToo});
    }
    told.clear();
    for (const Pair& p : left) {
        BodyEntry* b = bodyOf(p.second);
        const BodyKey key{p.first, b};
        const bool bodyToo = !b || (!after.count(key) && told.insert(key).second);
        events.push_back({EventKind::TriggerExit, p.first->ref, p.second->ref, bodyToo});
    }
}

namespace {

// Calls `step` on every ready behaviour of the collider's object and, when
// the collider hangs below its rigid body and `bodyToo`, of the body's
// object too.
template <typename F>
void deliverTo(const Ref<Collider>& self, const char* stepName, bool bodyToo, F&& step) {
    Collider* c = self.tryGet();
    if (!c) return;
    SceneObject* targets[2] = {&c->object(), nullptr};
    if (Rigidbody* rb = c->attachedRigidbody(); bodyToo && rb && &rb->object() != targets[0]) targets[1] = &rb->object();
    for (SceneObject* o : targets) {
        if (!o || o->destroying()) continue;
        for (Behaviour* b : o->getAll<Behaviour>()) {
            if (!self.alive()) return;
            if (!b->awoken() || !b->isActiveAndEnabled() || o->destroying()) continue;
            guard(b->className() + "." + stepName, [&] { step(*b); });
        }
    }
}

} // namespace

void PhysicsWorld::Impl::deliverEvents() {
    // Handlers may disable colliders or move bodies, which changes the
    // records: deliver from a private copy.
    std::vector<Event> batch;
    batch.swap(events);
    for (const Event& e : batch) {
        Collider* a = e.a.tryGet();
        Collider* b = e.b.tryGet();
        if (!a || !b) continue;
        switch (e.kind) {
        case EventKind::Contact: {
            SceneObject& oa = a->object();
            SceneObject& ob = b->object();
            deliverTo(e.a, "onContactEnter", true, [&](Behaviour& h) { h.onContactEnter(ob); });
            if (e.b.alive()) deliverTo(e.b, "onContactEnter", true, [&](Behaviour& h) { h.onContactEnter(oa); });
            break;
        }
        case EventKind::TriggerEnter:
            deliverTo(e.a, "onTriggerEnter", true, [&](Behaviour& h) { if (Collider* o = e.b.tryGet()) h.onTriggerEnter(*o); });
            deliverTo(e.b, "onTriggerEnter", e.bodyToo, [&](Behaviour& h) { if (Collider* o = e.a.tryGet()) h.onTriggerEnter(*o); });
            break;
        case EventKind::TriggerExit:
            deliverTo(e.a, "onTriggerExit", true, [&](Behaviour& h) { if (Collider* o = e.b.tryGet()) h.onTriggerExit(*o); });
            deliverTo(e.b, "onTriggerExit", e.bodyToo, [&](Behaviour& h) { if (Collider* o = e.a.tryGet()) h.onTriggerExit(*o); });
            break;
        }
    }
}

} // namespace engine
