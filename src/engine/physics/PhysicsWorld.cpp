/*
 * Keeps a Bullet world in line with the scene and answers ray and box casts against it. The
 * refresh calls sort colliders into one shared static compound, the compound of a rigid body, or
 * trigger objects of their own, and place and unplace move them between these. Game time is cut
 * into fixed steps: scene poses go into Bullet, the simulation runs, dynamic poses come back, then
 * events are collected and delivered. staticParts and a body's parts run parallel to the children
 * of their compounds, so a child index reported by Bullet leads back to a collider.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Guard.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// A collider's pose in three forms: the rigid transform Bullet takes, the scale that goes into the
// size of the shape instead, and the raw world matrix, which is kept so that a later exact
// comparison shows whether the collider has moved.
struct Pose {
    btTransform transform;
    glm::vec3 scale{1.0f};
    glm::mat4 matrix{1.0f};
};

Pose poseOf(const Collider& c) {
    const Transform& t = c.object().transform();
    Pose p;
    p.matrix = t.worldMatrix();
    // The lengths of the matrix columns give the scale without its sign: a column of (0, 0, -2)
    // gives 2.
    p.scale = glm::vec3(glm::length(glm::vec3(p.matrix[0])), glm::length(glm::vec3(p.matrix[1])),
                        glm::length(glm::vec3(p.matrix[2])));
    // The centre goes through the full matrix, so an offset collider follows its object's scale as
    // well as its rotation.
    const glm::vec3 origin = glm::vec3(p.matrix * glm::vec4(c.centre(), 1.0f));
    p.transform.setOrigin(toBt(origin));
    p.transform.setRotation(toBt(glm::normalize(t.rotation())));
    return p;
}

// The body counterpart of the overload above: its origin is the centre of mass, not the object's
// position.
btTransform poseOf(const Rigidbody& b) { return PhysicsWorld::Impl::bodyPose(b); }

bool wanted(const Component& c) { return c.awoken() && c.enabled() && c.object().activeInHierarchy(); }

// An animation on the object or on an ancestor can move it. addStatic asks this once per
// placement, and a yes puts the collider on the watched list that syncBefore compares at every
// step.
bool movesByAnimation(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->parent())
        if (p->get<Animation>() || p->get<Animator>()) return true;
    return false;
}

std::unique_ptr<btConvexInternalShape> shapeFor(const Collider& c, const glm::vec3& scale) {
    glm::vec3 half = glm::abs(c.shapeSize() * scale) * 0.5f;
    // A flat or zero-sized collider still gets a half extent of 0.005 on each axis, so Bullet is
    // not handed a shape without volume.
    half = glm::max(half, glm::vec3(0.005f));
    std::unique_ptr<btConvexInternalShape> shape;
    if (c.shape() == Collider::Shape::Cylinder) {
        // The cylinder stands on the y axis and is round, so the larger of the two horizontal
        // halves wins: halves of 0.3 and 0.5 give a radius of 0.5.
        const float radius = std::max(half.x, half.z);
        half.x = half.z = radius;
        shape = std::make_unique<btCylinderShape>(toBt(half));
    } else {
        shape = std::make_unique<btBoxShape>(toBt(half));
    }
    // Bullet's margin sits inside the shape; keep it smaller than thin ones.
    const float smallest = std::min({half.x, half.y, half.z});
    // From a smallest half extent of 0.08 upwards the margin is 0.04; below that it is half the
    // extent, so a plate with a half thickness of 0.01 gets 0.005.
    shape->setMargin(std::min(0.04f, smallest * 0.5f));
    return shape;
}

// Colliders in the subtree that belong to the rigid body at its root: the
// walk stops at children that carry a rigid body of their own.
void collectOwnColliders(SceneObject& o, bool isRoot, std::vector<Collider*>& out) {
    // The starting object is exempt, since its own rigid body would otherwise end the walk at
    // once.
    if (!isRoot && o.get<Rigidbody>()) return;
    for (Collider* c : o.getAll<Collider>()) out.push_back(c);
    for (SceneObject* child : o.children()) collectOwnColliders(*child, false, out);
}

bool nearlySame(const glm::vec3& a, const glm::vec3& b) { return glm::all(glm::lessThan(glm::abs(a - b), glm::vec3(1e-5f))); }
// The absolute value is needed because q and -q are the same rotation, with a dot product of -1.
bool nearlySame(const glm::quat& a, const glm::quat& b) { return std::abs(glm::dot(a, b)) > 1.0f - 1e-7f; }

} // namespace

// The one compound that holds the static colliders, built with Bullet's dynamic tree over its
// children. widen stretches the stored local bounds without visiting the other children; it can
// grow them but not shrink them, so they may be looser than needed but still cover a child that
// has moved.
class StaticCompound : public btCompoundShape {
public:
    StaticCompound() : btCompoundShape(true, 1024) {}
    void widen(const btVector3& lo, const btVector3& hi) {
        m_localAabbMin.setMin(lo);
        m_localAabbMax.setMax(hi);
    }
};

// ---------------------------------------------------------------- access

ColliderEntry*& PhysicsWorld::Impl::entry(Collider& c) { return c.entry_; }
BodyEntry*& PhysicsWorld::Impl::entry(Rigidbody& b) { return b.entry_; }
glm::vec3& PhysicsWorld::Impl::storedVelocity(Rigidbody& b) { return b.velocity_; }
glm::vec3& PhysicsWorld::Impl::storedAngularVelocity(Rigidbody& b) { return b.angularVelocity_; }
bool& PhysicsWorld::Impl::keepAwake(Rigidbody& b) { return b.keepAwake_; }
glm::vec3& PhysicsWorld::Impl::velocityBeforeStep(Rigidbody& b) { return b.velocityBeforeStep_; }

// Bullet places a body by its centre of mass, so the object's position is shifted by the rotated
// centre. With position (0, 1, 0), no rotation and a centre of (0, -0.5, 0), the body sits at (0,
// 0.5, 0). syncAfter does the reverse, and the two must stay exact opposites or bodies would drift
// at every step.
btTransform PhysicsWorld::Impl::bodyPose(const Rigidbody& b) {
    const Transform& t = b.object().transform();
    const glm::quat r = glm::normalize(t.rotation());
    return btTransform(toBt(r), toBt(t.position() + r * b.centreOfMass()));
}

// ---------------------------------------------------------------- world

PhysicsWorld::Impl::Impl() : staticShape(std::make_unique<StaticCompound>()) {
    world.setGravity(btVector3(0, -9.81f, 0));
    // Statics and triggers update their bounds when they move; nothing else needs a refresh.
    world.setForceUpdateAllAabbs(false);
    // A mass of 0 makes the body static. It is not added to the world here: addStatic does that
    // with the first static collider.
    btRigidBody::btRigidBodyConstructionInfo info(0, &staticMotion, staticShape.get());
    staticBody = std::make_unique<btRigidBody>(info);
    staticBody->setUserIndex(ownerStatics);
    staticBody->setFriction(0.8f);
}

PhysicsWorld::Impl::~Impl() {
    // Components that outlive the world (none should) must not reach back into it.
    for (auto& [c, e] : colliders) entry(*const_cast<Collider*>(c)) = nullptr;
    for (auto& [b, e] : bodies) entry(*const_cast<Rigidbody*>(b)) = nullptr;
    // The world keeps plain pointers to objects that the entries own, so they are taken out while
    // both still exist.
    for (auto& [c, e] : colliders)
        if (e->trigger) world.removeCollisionObject(e->trigger.get());
    for (auto& [b, e] : bodies)
        if (e->inWorld) world.removeRigidBody(e->body.get());
    if (staticsInWorld) world.removeRigidBody(staticBody.get());
}

ColliderEntry* PhysicsWorld::Impl::entryOf(const Collider& c) const {
    auto it = colliders.find(&c);
    return it == colliders.end() ? nullptr : it->second.get();
}

BodyEntry* PhysicsWorld::Impl::entryOf(const Rigidbody& b) const {
    auto it = bodies.find(&b);
    return it == bodies.end() ? nullptr : it->second.get();
}

// Turns what Bullet reports, an object and a child index, into a collider entry. The user index
// tells which kind of owner the user pointer stands for. Null comes back for an index out of
// range, which includes the -1 of a hit without child information; triggers have a single shape
// and ignore the index.
ColliderEntry* PhysicsWorld::Impl::colliderAt(const btCollisionObject* o, int child) const {
    if (!o) return nullptr;
    switch (o->getUserIndex()) {
    case ownerStatics:
        return child >= 0 && child < static_cast<int>(staticParts.size()) ? staticParts[child] : nullptr;
    case ownerBody: {
        auto* b = static_cast<BodyEntry*>(o->getUserPointer());
        return child >= 0 && child < static_cast<int>(b->parts.size()) ? b->parts[child] : nullptr;
    }
    case ownerTrigger: return static_cast<ColliderEntry*>(o->getUserPointer());
    default: return nullptr;
    }
}

// The collider's pose as the simulation has it now, which can differ from the scene's until
// syncAfter has run. An entry that is out of the world gives the identity, so callers have to
// check the role first.
btTransform PhysicsWorld::Impl::worldPose(const ColliderEntry& e) const {
    switch (e.role) {
    case ColliderRole::Static: return staticBody->getWorldTransform() * staticShape->getChildTransform(e.child);
    case ColliderRole::Part: return e.body->body->getWorldTransform() * e.local;
    case ColliderRole::Trigger: return e.trigger->getWorldTransform();
    case ColliderRole::Out: break;
    }
    return btTransform::getIdentity();
}

// ---------------------------------------------------------------- colliders

void PhysicsWorld::Impl::refresh(Collider& c) {
    // Works out where the collider belongs now and moves it there, so it can be called after a
    // change to its enabled state, its trigger flag or its hierarchy. When neither role nor body
    // has changed it returns early and leaves current touches alone.
    ColliderRole role = ColliderRole::Out;
    BodyEntry* body = nullptr;
    if (wanted(c) && !c.object().destroying()) {
        Rigidbody* rb = c.attachedRigidbody();
        if (c.isTrigger()) {
            // The trigger test comes before the body test, so a trigger below a rigid body remains
            // an object of its own and adds nothing to that body's shape or inertia.
            role = ColliderRole::Trigger;
        } else if (rb) {
            BodyEntry* be = entryOf(*rb);
            // A collider whose body is not in the world stays out rather than turning static. The
            // body's own refresh calls back here once it has been added.
            if (be && be->inWorld) {
                role = ColliderRole::Part;
                body = be;
            }
        } else {
            role = ColliderRole::Static;
        }
    }
    ColliderEntry* e = entryOf(c);
    if (e && e->role == role && e->body == body) return;
    // Changing role drops the collider's touches and overlaps without an exit event.
    if (e) unplace(*e, true);
    if (role == ColliderRole::Out) {
        if (e) forget(c);
        return;
    }
    if (!e) {
        auto owned = std::make_unique<ColliderEntry>();
        e = owned.get();
        e->collider = &c;
        e->ref = Ref<Collider>(c);
        colliders.emplace(&c, std::move(owned));
        entry(c) = e;
    }
    place(*e, role, body);
}

void PhysicsWorld::Impl::forget(Collider& c) {
    auto it = colliders.find(&c);
    if (it == colliders.end()) return;
    unplace(*it->second, true);
    colliders.erase(it);
    entry(c) = nullptr;
}

void PhysicsWorld::Impl::reshape(Collider& c) {
    ColliderEntry* e = entryOf(c);
    if (!e) return;
    // Same place, new shape: contacts and overlaps carry on.
    const ColliderRole role = e->role;
    // unplace resets role and body, so both are copied first. The entry itself survives, and since
    // touching and inside are keyed by entry pointers, their pairs stay valid.
    BodyEntry* body = e->body;
    unplace(*e, false);
    place(*e, role, body);
}

void PhysicsWorld::Impl::syncStatic(Collider& c) {
    ColliderEntry* e = entryOf(c);
    if (!e) return;
    if (e->role == ColliderRole::Static || e->role == ColliderRole::Trigger) {
        reshape(c);
    } else if (e->role == ColliderRole::Part) {
        // Part poses are stored relative to the body, so all parts of the body are measured again,
        // not just this one, and the compound is rebuilt once at the end.
        const btTransform inverseBody = poseOf(*e->body->rigidbody).inverse();
        for (ColliderEntry* part : e->body->parts) {
            const Pose p = poseOf(*part->collider);
            part->placed = p.matrix;
            part->local = inverseBody * p.transform;
        }
        rebuildBody(*e->body);
    }
}

void PhysicsWorld::Impl::makeShape(ColliderEntry& e) {
    e.shape = shapeFor(*e.collider, poseOf(*e.collider).scale);
}

void PhysicsWorld::Impl::place(ColliderEntry& e, ColliderRole role, BodyEntry* body) {
    e.role = role;
    e.body = body;
    // The shape has to exist before the switch, as each branch that places the collider hands a
    // plain pointer to it to Bullet.
    makeShape(e);
    switch (role) {
    case ColliderRole::Static: addStatic(e); break;
    case ColliderRole::Trigger: addTrigger(e); break;
    case ColliderRole::Part: {
        const Pose p = poseOf(*e.collider);
        e.placed = p.matrix;
        e.local = poseOf(*body->rigidbody).inverse() * p.transform;
        e.child = static_cast<int>(body->parts.size());
        body->parts.push_back(&e);
        rebuildBody(*body);
        break;
    }
    case ColliderRole::Out: break;
    }
}

void PhysicsWorld::Impl::unplace(ColliderEntry& e, bool purgePairs) {
    switch (e.role) {
    case ColliderRole::Static: removeStatic(e); break;
    case ColliderRole::Trigger: removeTrigger(e); break;
    case ColliderRole::Part: {
        BodyEntry& b = *e.body;
        b.parts.erase(std::remove(b.parts.begin(), b.parts.end(), &e), b.parts.end());
        rebuildBody(b);
        break;
    }
    case ColliderRole::Out: break;
    }
    if (purgePairs) purge(e);
    e.role = ColliderRole::Out;
    e.body = nullptr;
    e.child = -1;
    // Released last: until the branch above has run, a compound or trigger object still points at
    // this shape, and removeStatic reads its bounds.
    e.shape.reset();
}

// Forgets the pairs this entry takes part in. They are keyed by its address, so an entry must be
// purged before it is freed, or collectEvents would follow dangling pointers. No leave events are
// queued for them.
void PhysicsWorld::Impl::purge(ColliderEntry& e) {
    auto involves = [&](const Pair& p) { return p.first == &e || p.second == &e; };
    std::erase_if(touching, [&](const auto& entry) { return involves(entry.first); });
    std::erase_if(inside, [&](const auto& entry) { return involves(entry.first); });
}

void PhysicsWorld::Impl::addStatic(ColliderEntry& e) {
    const Pose p = poseOf(*e.collider);
    e.placed = p.matrix;
    // The count before adding is the index the new child will get, and staticParts grows by one in
    // the same order. wakeAround needs this index, so it comes after both.
    e.child = staticShape->getNumChildShapes();
    staticShape->addChildShape(p.transform, e.shape.get());
    staticParts.push_back(&e);
    wakeAround(e);
    e.watched = movesByAnimation(e.collider->object());
    if (e.watched) watched.push_back(&e);
    if (!staticsInWorld) {
        world.addRigidBody(staticBody.get(), groupStatic, maskStatic);
        staticsInWorld = true;
    } else {
        // The compound is already in the world, so only its bounds are out of date. The flag puts
        // that off to the next syncBefore, where many added colliders cost one update.
        staticsMoved = true;
    }
}

// Wakes the dynamic bodies whose bounds come within 0.1 of this static collider. A sleeping body
// is not simulated, so without this a box asleep on a shelf would hang in the air once the shelf
// is gone. The entry must still have its shape and its place in the compound.
void PhysicsWorld::Impl::wakeAround(const ColliderEntry& e) {
    struct Waker : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            if (auto* body = btRigidBody::upcast(static_cast<btCollisionObject*>(proxy->m_clientObject)))
                if (!body->isStaticOrKinematicObject()) body->activate(true);
            return true;
        }
    } waker;
    btVector3 lo, hi;
    e.shape->getAabb(staticShape->getChildTransform(e.child), lo, hi);
    const btVector3 slack(0.1f, 0.1f, 0.1f);
    broadphase.aabbTest(lo - slack, hi + slack, waker);
}

void PhysicsWorld::Impl::removeStatic(ColliderEntry& e) {
    const int i = e.child;
    // Must come before the removal, while the child's transform can still be read.
    wakeAround(e);
    staticShape->removeChildShapeByIndex(i); // moves the last child into slot i
    // Mirrors Bullet's swap. With parts A, B, C, D and i = 1, D moves into slot 1 and its child
    // becomes 1, leaving A, D, C. When the removed part is the last one, these lines copy it onto
    // itself and do no harm.
    staticParts[i] = staticParts.back();
    staticParts[i]->child = i;
    staticParts.pop_back();
    if (e.watched) watched.erase(std::remove(watched.begin(), watched.end(), &e), watched.end());
    e.watched = false;
    staticsMoved = true;
}

void PhysicsWorld::Impl::addTrigger(ColliderEntry& e) {
    const Pose p = poseOf(*e.collider);
    e.placed = p.matrix;
    e.trigger = std::make_unique<btCollisionObject>();
    e.trigger->setCollisionShape(e.shape.get());
    e.trigger->setWorldTransform(p.transform);
    // Without contact response Bullet still produces the manifolds that collectEvents reads, but
    // bodies pass through unhindered.
    e.trigger->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // Always checked, so a body resting inside keeps its overlap up to date.
    e.trigger->forceActivationState(DISABLE_DEACTIVATION);
    e.trigger->setUserIndex(ownerTrigger);
    e.trigger->setUserPointer(&e);
    world.addCollisionObject(e.trigger.get(), groupTrigger, maskTrigger);
    triggers.push_back(&e);
}

void PhysicsWorld::Impl::removeTrigger(ColliderEntry& e) {
    // Taken out of the world before the object is freed, as the world refers to it by plain
    // pointer.
    world.removeCollisionObject(e.trigger.get());
    e.trigger.reset();
    triggers.erase(std::remove(triggers.begin(), triggers.end(), &e), triggers.end());
}

// ---------------------------------------------------------------- bodies

void PhysicsWorld::Impl::refresh(Rigidbody& rb) {
    // Brings the body's presence in the world in line with its component. The entry is made on
    // first need and kept while the component is disabled, so enabling it again reuses the same
    // btRigidBody; forget is what frees it.
    const bool want = wanted(rb) && !rb.object().destroying();
    BodyEntry* b = entryOf(rb);
    if (want && !b) {
        auto owned = std::make_unique<BodyEntry>();
        b = owned.get();
        b->rigidbody = &rb;
        // Stands in whenever the body has no colliders, since Bullet needs some shape.
        // addBodyToWorld gives such a body group and mask 0, so the sphere meets nothing.
        b->placeholder = std::make_unique<btSphereShape>(0.05f);
        b->motion = std::make_unique<btDefaultMotionState>(poseOf(rb));
        btRigidBody::btRigidBodyConstructionInfo info(rb.mass(), b->motion.get(), b->placeholder.get());
        b->body = std::make_unique<btRigidBody>(info);
        b->body->setUserIndex(ownerBody);
        b->body->setUserPointer(b);
        // Bullet's own damping stays off because syncBefore applies drag itself.
        b->body->setDamping(0, 0);
        b->body->setSleepingThresholds(0.05f, 0.05f);
        b->body->setFriction(rb.friction());
        bodies.emplace(&rb, std::move(owned));
        entry(rb) = b;
    }
    if (!b) return;
    if (want && !b->inWorld) {
        b->body->setWorldTransform(poseOf(rb));
        b->body->setInterpolationWorldTransform(b->body->getWorldTransform());
        b->motion->setWorldTransform(b->body->getWorldTransform());
        // Records the pose as already known; otherwise the next syncBefore would take it for a
        // move made by code and mark the body as teleported.
        b->writtenPosition = rb.object().transform().position();
        b->writtenRotation = rb.object().transform().rotation();
        addBodyToWorld(*b);
        if (!rb.isKinematic()) {
            b->body->setLinearVelocity(toBt(storedVelocity(rb)));
            b->body->setAngularVelocity(toBt(storedAngularVelocity(rb)));
        }
        std::vector<Collider*> own;
        collectOwnColliders(rb.object(), true, own);
        // Has to follow addBodyToWorld, because a collider becomes a part only of a body that is
        // in the world. Colliders that were static until now change role here.
        for (Collider* c : own) refresh(*c);
    } else if (!want && b->inWorld) {
        // Saved while the body still has them, so that enabling it again carries on with the same
        // motion.
        storedVelocity(rb) = toGlm(b->body->getLinearVelocity());
        storedAngularVelocity(rb) = toGlm(b->body->getAngularVelocity());
        removeBodyFromWorld(*b);
        dropParts(*b);
    }
}

void PhysicsWorld::Impl::forget(Rigidbody& rb) {
    auto it = bodies.find(&rb);
    if (it == bodies.end()) return;
    BodyEntry& b = *it->second;
    if (b.inWorld) removeBodyFromWorld(b);
    dropParts(b);
    bodies.erase(it);
    entry(rb) = nullptr;
}

void PhysicsWorld::Impl::addBodyToWorld(BodyEntry& b) {
    const bool kinematic = b.rigidbody->isKinematic();
    // The kinematic flag and the mass must be right before the body goes in, as Bullet sorts it
    // into static or moving at that moment.
    updateBodySettings(b);
    const bool solid = !b.parts.empty();
    const int group = !solid ? 0 : kinematic ? groupKinematic : groupDynamic;
    const int mask = !solid ? 0 : kinematic ? maskKinematic : maskDynamic;
    world.addRigidBody(b.body.get(), group, mask);
    // addRigidBody resets gravity for bodies that use the world's.
    updateBodySettings(b);
    b.inWorld = true;
    liveBodies.push_back(&b);
}

// Rebuilding a body calls this and then adds it again, which moves it to the end of liveBodies. A
// loop over that list must therefore not rebuild bodies or change their colliders.
void PhysicsWorld::Impl::removeBodyFromWorld(BodyEntry& b) {
    world.removeRigidBody(b.body.get());
    b.inWorld = false;
    liveBodies.erase(std::remove(liveBodies.begin(), liveBodies.end(), &b), liveBodies.end());
}

void PhysicsWorld::Impl::recentre(BodyEntry& b) {
    // The object stays where it is; the body (and so every part's place in
    // it) moves to the new centre.
    const btTransform pose = poseOf(*b.rigidbody);
    // writtenPosition needs no change: it holds the object's position, which has not moved, so
    // this is not taken for a teleport.
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    b.motion->setWorldTransform(pose);
    const btTransform inverseBody = pose.inverse();
    for (ColliderEntry* part : b.parts) part->local = inverseBody * poseOf(*part->collider).transform;
    rebuildBody(b);
    // For a body outside the world rebuildBody does not touch the settings, so the inertia for the
    // new part positions is worked out here.
    updateBodySettings(b);
}

// Collision group and mask are fixed when a body is added, so a switch between kinematic and
// dynamic takes effect in them through removal and adding again.
void PhysicsWorld::Impl::reAdd(BodyEntry& b) {
    if (!b.inWorld) return;
    removeBodyFromWorld(b);
    addBodyToWorld(b);
}

// Rebuilds from the parts' recorded poses: no scene transform is read, so
// this is safe while a scene is being torn down.
void PhysicsWorld::Impl::rebuildBody(BodyEntry& b) {
    // The body leaves the world while its shape changes, so that contacts cached with the old
    // child indices go with it, and returns only if it was there before.
    const bool was = b.inWorld;
    if (was) removeBodyFromWorld(b);
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.parts.size()));
    for (std::size_t i = 0; i < b.parts.size(); ++i) {
        ColliderEntry& part = *b.parts[i];
        part.child = static_cast<int>(i);
        compound->addChildShape(part.local, part.shape.get());
    }
    // The body is pointed at the new shape before the next line frees the old compound.
    b.body->setCollisionShape(b.parts.empty() ? static_cast<btCollisionShape*>(b.placeholder.get()) : compound.get());
    b.compound = std::move(compound);
    if (was) addBodyToWorld(b);
}

// The body is leaving: its colliders leave with it, without rebuilding it
// for each one.
void PhysicsWorld::Impl::dropParts(BodyEntry& b) {
    // Both callers have taken the body out of the world by now. It needs a living shape before the
    // compound goes.
    b.body->setCollisionShape(b.placeholder.get());
    b.compound.reset();
    const std::vector<ColliderEntry*> parts = std::move(b.parts);
    b.parts.clear();
    for (ColliderEntry* part : parts) {
        purge(*part);
        // Copied out because the erase below destroys the entry that holds it. The collider ends
        // up without an entry, and a later refresh makes a new one.
        Collider* c = part->collider;
        entry(*c) = nullptr;
        colliders.erase(c); // frees the part and its shape
    }
}

// Copies the component's settings to Bullet. It can be repeated at will, but it wakes the body
// each time, so a change of mass or gravity is felt by a sleeping one.
void PhysicsWorld::Impl::updateBodySettings(BodyEntry& b) {
    Rigidbody& rb = *b.rigidbody;
    btRigidBody& body = *b.body;
    const bool kinematic = rb.isKinematic();
    int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    btVector3 inertia(0, 0, 0);
    // Depends on the current shape, so the new compound must already be set when parts have
    // changed. A kinematic body keeps zero inertia and zero mass, and forces do not move it.
    if (!kinematic) body.getCollisionShape()->calculateLocalInertia(rb.mass(), inertia);
    body.setMassProps(kinematic ? 0 : rb.mass(), inertia);
    body.updateInertiaTensor();
    if (rb.useGravity()) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(world.getGravity());
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    body.setAngularFactor(rb.freezeRotation() ? 0.0f : 1.0f);
    if (kinematic || keepAwake(rb)) {
        // The forced call is needed in both directions: Bullet's ordinary setter refuses to leave
        // DISABLE_DEACTIVATION, so a body that may sleep again would otherwise stay awake for
        // good.
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else if (body.getActivationState() == DISABLE_DEACTIVATION) {
        body.forceActivationState(ACTIVE_TAG);
    }
    body.activate(true);
}

// ---------------------------------------------------------------- stepping

void PhysicsWorld::Impl::syncBefore(double dt) {
    for (BodyEntry* b : liveBodies) {
        Rigidbody& rb = *b->rigidbody;
        btRigidBody& body = *b->body;
        const Transform& t = rb.object().transform();
        if (rb.isKinematic()) {
            // Bullet reads kinematic poses from the motion state and derives their velocity.
            b->motion->setWorldTransform(poseOf(rb));
            continue;
        }
        const glm::vec3 pos = t.position();
        const glm::quat rot = t.rotation();
        if (!nearlySame(pos, b->writtenPosition) || !nearlySame(rot, b->writtenRotation)) {
            // Moved by code since the last step: teleport, keeping the velocity.
            const btTransform pose = poseOf(rb);
            body.setWorldTransform(pose);
            body.setInterpolationWorldTransform(pose);
            b->motion->setWorldTransform(pose);
            b->writtenPosition = pos;
            b->writtenRotation = rot;
            body.activate(true);
            // Tells travel that the distance covered is unknown, so collectEvents measures the
            // body's touches afresh and then clears the flag.
            b->teleported = true;
        }
        // Dividing by 1 + drag * dt slows the body without ever turning it round, however large
        // the drag: drag 2 with a dt of 0.02 keeps 1 / 1.04, about 96%, while drag 1000 keeps
        // about 5%.
        const btScalar linear = static_cast<btScalar>(1.0 / (1.0 + rb.drag() * dt));
        const btScalar angular = static_cast<btScalar>(1.0 / (1.0 + rb.angularDrag() * dt));
        if (rb.drag() > 0) body.setLinearVelocity(body.getLinearVelocity() * linear);
        if (rb.angularDrag() > 0) body.setAngularVelocity(body.getAngularVelocity() * angular);
        // Taken after drag and before the solver, so it holds the speed the body had going into
        // any collision of this step.
        velocityBeforeStep(rb) = toGlm(body.getLinearVelocity());
    }
    for (ColliderEntry* e : triggers) {
        const Pose p = poseOf(*e->collider);
        // The bounds need no update here: a trigger never falls asleep, and Bullet refreshes the
        // bounds of active objects during the step.
        if (p.matrix == e->placed) continue;
        e->placed = p.matrix;
        e->trigger->setWorldTransform(p.transform);
    }
    for (ColliderEntry* e : watched) {
        const Pose p = poseOf(*e->collider);
        if (p.matrix == e->placed) continue;
        e->placed = p.matrix;
        // Called on both sides of the move: first for bodies resting at the old place, then for
        // those at the new one.
        wakeAround(*e);
        staticShape->updateChildTransform(e->child, p.transform, false);
        wakeAround(*e);
        btVector3 lo, hi;
        e->shape->getAabb(p.transform, lo, hi);
        // The false above skips recomputing the bounds over every child, so they are stretched to
        // take in the new position instead.
        staticShape->widen(lo, hi);
        staticsMoved = true;
    }
    if (staticsMoved && staticsInWorld) {
        world.updateSingleAabb(staticBody.get());
        staticsMoved = false;
    }
}

void PhysicsWorld::Impl::syncAfter() {
    for (BodyEntry* b : liveBodies) {
        Rigidbody& rb = *b->rigidbody;
        if (rb.isKinematic()) continue;
        const btTransform& pose = b->body->getWorldTransform();
        Transform& t = rb.object().transform();
        const glm::quat r = glm::normalize(toGlm(pose.getRotation()));
        // Undoes the shift of bodyPose, from centre of mass back to object position.
        t.setPosition(toGlm(pose.getOrigin()) - r * rb.centreOfMass());
        t.setRotation(r);
        // Read back rather than copied from the values just set, so rounding inside the transform
        // does not look like a move by code at the next step.
        b->writtenPosition = t.position();
        b->writtenRotation = t.rotation();
    }
}

void PhysicsWorld::Impl::fixedStep(double dt) {
    syncBefore(dt);
    // With 0 substeps Bullet advances by exactly dt and keeps no time of its own; the accumulator
    // in step does that job.
    world.stepSimulation(static_cast<btScalar>(dt), 0, static_cast<btScalar>(dt));
    syncAfter();
    collectEvents();
    // Comes last, so handlers find the scene at its new poses and may change colliders without
    // disturbing the collection.
    deliverEvents();
}

// ---------------------------------------------------------------- public face

namespace {
PhysicsWorld* attachedWorld = nullptr;
}

void PhysicsWorld::attach(PhysicsWorld* world) { attachedWorld = world; }
PhysicsWorld* PhysicsWorld::attached() { return attachedWorld; }

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::step(double gameDeltaSeconds) {
    // Written as a negation so that NaN is turned away along with zero and negative times.
    if (!(gameDeltaSeconds > 0)) return;
    accumulator_ += gameDeltaSeconds;
    // A frame of exactly one step may come out a hair short in nanoseconds.
    constexpr double slack = 1e-6;
    int ran = 0;
    while (accumulator_ + slack >= fixedStep && ran < maxSteps_) {
        accumulator_ -= fixedStep;
        ++ran;
        ++steps_;
        impl_->fixedStep(fixedStep);
    }
    // A long stall is dropped rather than caught up.
    if (accumulator_ + slack >= fixedStep) accumulator_ = std::fmod(accumulator_, fixedStep);
}

glm::vec3 PhysicsWorld::gravity() const { return toGlm(impl_->world.getGravity()); }

void PhysicsWorld::setGravity(const glm::vec3& g) {
    impl_->world.setGravity(toBt(g));
    // Pushes the new value to sleeping bodies too and wakes them. Bodies out of the world pick it
    // up when they are added.
    for (BodyEntry* b : impl_->liveBodies) impl_->updateBodySettings(*b);
}

std::optional<RaycastHit> PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance) const {
    const float len = glm::length(direction);
    if (!(len > 0) || !(maxDistance > 0)) return std::nullopt;
    const btVector3 from = toBt(origin);
    const btVector3 to = toBt(origin + direction / len * maxDistance);

    struct Closest : btCollisionWorld::ClosestRayResultCallback {
        using ClosestRayResultCallback::ClosestRayResultCallback;
        int child = -1;
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
            // For a compound Bullet passes the child's index in this field. It is overwritten with
            // each closer hit, so it ends up belonging to the closest one.
            child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
        }
    } hit(from, to);
    hit.m_collisionFilterGroup = groupDynamic;
    // Clears the trigger bit from the mask, so rays pass through triggers.
    hit.m_collisionFilterMask = btBroadphaseProxy::AllFilter ^ groupTrigger;
    impl_->world.rayTest(from, to, hit);
    if (!hit.hasHit()) return std::nullopt;
    RaycastHit out;
    out.point = toGlm(hit.m_hitPointWorld);
    out.normal = glm::normalize(toGlm(hit.m_hitNormalWorld));
    // The fraction runs from 0 to 1 along the ray: 0.25 with a maxDistance of 40 is a distance of
    // 10.
    out.distance = hit.m_closestHitFraction * maxDistance;
    if (ColliderEntry* e = impl_->colliderAt(hit.m_collisionObject, hit.child)) out.collider = e->collider;
    return out;
}

std::optional<RaycastHit> PhysicsWorld::boxCast(const glm::vec3& centre, const glm::quat& rotation,
                                                const glm::vec3& halfSize, const glm::vec3& direction,
                                                float maxDistance, const Rigidbody* ignore) const {
    const float len = glm::length(direction);
    if (!(len > 0) || !(maxDistance > 0)) return std::nullopt;
    if (!(halfSize.x > 0) || !(halfSize.y > 0) || !(halfSize.z > 0)) return std::nullopt;
    btBoxShape box(toBt(halfSize));
    box.setMargin(0.0f);
    const btQuaternion turn = toBt(glm::normalize(rotation));
    const btTransform from(turn, toBt(centre));
    // Both ends share one rotation, so the box slides without turning.
    const btTransform to(turn, toBt(centre + direction / len * maxDistance));

    // Stays null when there is nothing to ignore or that body has no entry, and then the sweep
    // considers every body its filter lets through.
    const btCollisionObject* skip = nullptr;
    if (ignore)
        if (const BodyEntry* e = impl_->entryOf(*ignore)) skip = e->body.get();
    struct Closest : btCollisionWorld::ClosestConvexResultCallback {
        using ClosestConvexResultCallback::ClosestConvexResultCallback;
        const btCollisionObject* skip = nullptr;
        int child = -1;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            if (skip && proxy->m_clientObject == skip) return false;
            return ClosestConvexResultCallback::needsCollision(proxy);
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
            // Returning the current fraction leaves the closest hit as it was.
            if (r.m_hitCollisionObject == skip) return m_closestHitFraction;
            child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
        }
    } hit(from.getOrigin(), to.getOrigin());
    hit.skip = skip;
    hit.m_collisionFilterGroup = groupDynamic;
    hit.m_collisionFilterMask = btBroadphaseProxy::AllFilter ^ groupTrigger;
    impl_->world.convexSweepTest(&box, from, to, hit);
    if (!hit.hasHit()) return std::nullopt;
    RaycastHit out;
    out.point = toGlm(hit.m_hitPointWorld);
    const btVector3 n = hit.m_hitNormalWorld;
    // A zero normal cannot be normalised and would give NaN, so up is reported instead.
    out.normal = n.length2() > 0 ? glm::normalize(toGlm(n)) : glm::vec3(0, 1, 0);
    out.distance = hit.m_closestHitFraction * maxDistance;
    if (ColliderEntry* e = impl_->colliderAt(hit.m_hitCollisionObject, hit.child)) out.collider = e->collider;
    return out;
}

std::size_t PhysicsWorld::staticColliderCount() const { return impl_->staticParts.size(); }
std::size_t PhysicsWorld::triggerCount() const { return impl_->triggers.size(); }
// Counts the bodies now in the world; a disabled one keeps its entry but is not included.
std::size_t PhysicsWorld::bodyCount() const { return impl_->liveBodies.size(); }

} // namespace engine
