/*
 * Hands out the Bullet objects that the physics world keeps in its internal records.
 */
#include "engine/physics/BulletAccess.h"

#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace engine::bullet {

btDiscreteDynamicsWorld& dynamicsWorld(PhysicsWorld& world) { return world.impl().world; }

btRigidBody* rigidBody(Rigidbody& body) {
    BodyEntry* e = PhysicsWorld::Impl::entry(body);
    return e ? e->body.get() : nullptr;
}

void keepAwake(Rigidbody& body) {
    // The flag is stored even when there is no Bullet body yet; an existing one is switched at
    // once.
    PhysicsWorld::Impl::keepAwake(body) = true;
    if (BodyEntry* e = PhysicsWorld::Impl::entry(body)) e->body->forceActivationState(DISABLE_DEACTIVATION);
}

int solidRayGroup() { return groupDynamic; }
// AllFilter has every bit set, so the XOR clears just the trigger bit.
int solidRayMask() { return btBroadphaseProxy::AllFilter ^ groupTrigger; }

Collider* colliderAt(PhysicsWorld& world, const btCollisionObject* object, int child) {
    ColliderEntry* e = world.impl().colliderAt(object, child);
    return e ? e->collider : nullptr;
}

} // namespace engine::bullet
