#pragma once
// Engine-internal: the Bullet world behind PhysicsWorld and its records of
// colliders and bodies. Included by engine/physics sources only (the
// vehicle package reaches Bullet through BulletAccess.h).
//
// Layout in Bullet:
//   statics   every static box is a child of one compound shape on one
//             fixed body, so per-step cost does not grow with their number
//   bodies    one btRigidBody per Rigidbody; its colliders are the children
//             of its own compound shape
//   triggers  one collision object each, without contact response; they
//             see dynamic and kinematic bodies only, never statics
// A contact point names the compound child it came from, which maps back to
// the collider.

#include "engine/core/Ref.h"
#include "engine/physics/BodyEntry.h"
#include "engine/physics/ColliderEntry.h"
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

class Collider;
class Rigidbody;

// Collision groups. Triggers use Bullet's sensor bit.
constexpr int groupDynamic = btBroadphaseProxy::DefaultFilter;
constexpr int groupStatic = btBroadphaseProxy::StaticFilter;
constexpr int groupKinematic = btBroadphaseProxy::KinematicFilter;
constexpr int groupTrigger = btBroadphaseProxy::SensorTrigger;
constexpr int maskDynamic = btBroadphaseProxy::AllFilter;
constexpr int maskKinematic = btBroadphaseProxy::AllFilter ^ (groupStatic | groupKinematic);
constexpr int maskStatic = btBroadphaseProxy::AllFilter ^ (groupStatic | groupKinematic | groupTrigger);
constexpr int maskTrigger = groupDynamic | groupKinematic;

// What a Bullet object's user index says it is.
enum BulletOwner : int { ownerNone = 0, ownerStatics = 1, ownerBody = 2, ownerTrigger = 3 };

class StaticCompound; // a compound whose bounds widen without visiting every child

// Bullet's default pools hold 4,096 contact manifolds and collision
// algorithms, 4.4 MB written through at start-up; a level touches a few
// dozen. Past the pool Bullet allocates on the heap, so small pools only
// save memory.
inline btDefaultCollisionConstructionInfo collisionPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

struct PhysicsWorld::Impl {
    Impl();
    ~Impl();

    btDefaultCollisionConfiguration config{collisionPools()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    std::unique_ptr<StaticCompound> staticShape;
    btDefaultMotionState staticMotion;
    std::unique_ptr<btRigidBody> staticBody;
    bool staticsInWorld = false;
    bool staticsMoved = false;
    std::vector<ColliderEntry*> staticParts; // index = compound child
    std::vector<ColliderEntry*> watched;
    std::vector<ColliderEntry*> triggers;
    std::vector<BodyEntry*> liveBodies;
    std::unordered_map<const Collider*, std::unique_ptr<ColliderEntry>> colliders;
    std::unordered_map<const Rigidbody*, std::unique_ptr<BodyEntry>> bodies;

    using Pair = std::pair<ColliderEntry*, ColliderEntry*>;
    struct PairHash {
        std::size_t operator()(const Pair& p) const noexcept {
            return std::hash<const void*>()(p.first) * 31u ^ std::hash<const void*>()(p.second);
        }
    };
    using PairSet = std::unordered_set<Pair, PairHash>;
    // Solid pairs in contact, lower address first, and colliders inside
    // triggers (trigger first), each with the steps it has been measurably
    // apart and how far the pair may still move before its gap could pass
    // the separation margin (PhysicsEvents.cpp).
    struct Touch {
        int apartSteps = 0;
        btScalar slack = 0;
    };
    std::unordered_map<Pair, Touch, PairHash> touching;
    std::unordered_map<Pair, int, PairHash> inside;

    enum class EventKind { Contact, TriggerEnter, TriggerExit };
    struct Event {
        EventKind kind;
        Ref<Collider> a; // for triggers: the trigger
        Ref<Collider> b;
        // Trigger events: also tell the body that b rides on (its first
        // collider in, or its last one out).
        bool bodyToo = true;
    };
    std::vector<Event> events;

    // --- membership, called by the components ---
    void refresh(Collider& collider);
    void forget(Collider& collider);
    void reshape(Collider& collider);
    void syncStatic(Collider& collider);
    void refresh(Rigidbody& body);
    void forget(Rigidbody& body);
    void updateBodySettings(BodyEntry& entry); // mass, gravity, kinematic, rotation lock
    void reAdd(BodyEntry& entry);              // after a change of group (kinematic)
    void recentre(BodyEntry& entry);           // after a change of the centre of mass
    BodyEntry* entryOf(const Rigidbody& body) const;
    ColliderEntry* entryOf(const Collider& collider) const;

    // The components' private records.
    static ColliderEntry*& entry(Collider& c);
    static BodyEntry*& entry(Rigidbody& b);
    static glm::vec3& storedVelocity(Rigidbody& b);
    static glm::vec3& storedAngularVelocity(Rigidbody& b);
    static bool& keepAwake(Rigidbody& b);
    static glm::vec3& velocityBeforeStep(Rigidbody& b);
    // Where Bullet holds a body: its object's pose moved to the centre of mass.
    static btTransform bodyPose(const Rigidbody& b);

    // --- stepping ---
    void fixedStep(double dt);
    ColliderEntry* colliderAt(const btCollisionObject* object, int child) const;
    // Where a collider's shape is in the world now.
    btTransform worldPose(const ColliderEntry& e) const;
    // The gap between two colliders' shapes (0 when they overlap).
    btScalar gap(const ColliderEntry& a, const ColliderEntry& b) const;

private:
    void place(ColliderEntry& e, ColliderRole role, BodyEntry* body);
    void unplace(ColliderEntry& e, bool purgePairs);
    void addStatic(ColliderEntry& e);
    void removeStatic(ColliderEntry& e);
    void addTrigger(ColliderEntry& e);
    void removeTrigger(ColliderEntry& e);
    void rebuildBody(BodyEntry& b);
    void dropParts(BodyEntry& b);
    void addBodyToWorld(BodyEntry& b);
    void removeBodyFromWorld(BodyEntry& b);
    void makeShape(ColliderEntry& e);
    void wakeAround(const ColliderEntry& e); // bodies resting on a static that moved or went
    void purge(ColliderEntry& e);
    void syncBefore(double dt);
    void syncAfter();
    void collectEvents();
    void deliverEvents();
};

// Conversions.
inline btVector3 toBt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
inline glm::vec3 toGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
inline btQuaternion toBt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline glm::quat toGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

} // namespace engine
