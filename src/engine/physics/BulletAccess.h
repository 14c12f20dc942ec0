#pragma once
// Engine-internal: the Bullet objects behind the physics world, for the
// vehicle package, which links Bullet itself. Game code never includes this.

#include <btBulletDynamicsCommon.h>

namespace engine {

class Collider;
class PhysicsWorld;
class Rigidbody;

namespace bullet {

btDiscreteDynamicsWorld& dynamicsWorld(PhysicsWorld& world);
// The Bullet body of a rigid body; null until it first enters the world.
// It lives as long as the component.
btRigidBody* rigidBody(Rigidbody& body);
// The body never sleeps (a vehicle chassis, whose wheels act every step).
void keepAwake(Rigidbody& body);
// Collision group and mask for rays that should meet solid things only.
int solidRayGroup();
int solidRayMask();
// The collider behind a Bullet object and compound child, or null.
Collider* colliderAt(PhysicsWorld& world, const btCollisionObject* object, int child);

} // namespace bullet
} // namespace engine
