/*
 * Keeps a body's settings in plain fields and passes them on to its Bullet body while an entry
 * exists, so values set earlier are not lost. Velocities are read from Bullet while the body is in
 * the world and from the fields otherwise. Waking, enabling and showing all end in the world's
 * refresh, which is handed the component itself.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {
namespace {
// Null when no world is attached, so each caller tests it before use.
PhysicsWorld::Impl* world() { return PhysicsWorld::attached() ? &PhysicsWorld::attached()->impl() : nullptr; }
} // namespace

Rigidbody::~Rigidbody() {
    if (entry_)
        if (auto* w = world()) w->forget(*this);
}

void Rigidbody::setMass(float kilograms) {
    // Zero, a negative number or NaN leaves the mass as it was: -2 on a 5 kg body keeps 5.
    mass_ = kilograms > 0 ? kilograms : mass_;
    if (auto* w = world(); w && entry_) w->updateBodySettings(*entry_);
}

void Rigidbody::setCentreOfMass(const glm::vec3& local) {
    if (centreOfMass_ == local) return;
    centreOfMass_ = local;
    if (auto* w = world(); w && entry_) w->recentre(*entry_);
}

void Rigidbody::setFriction(float friction) {
    friction_ = friction < 0 ? 0 : friction;
    if (entry_) entry_->body->setFriction(friction_);
}

void Rigidbody::setDrag(float drag) { drag_ = drag < 0 ? 0 : drag; }
void Rigidbody::setAngularDrag(float drag) { angularDrag_ = drag < 0 ? 0 : drag; }

void Rigidbody::setUseGravity(bool use) {
    if (useGravity_ == use) return;
    useGravity_ = use;
    if (auto* w = world(); w && entry_) w->updateBodySettings(*entry_);
}

void Rigidbody::setFreezeRotation(bool freeze) {
    if (freezeRotation_ == freeze) return;
    freezeRotation_ = freeze;
    if (!entry_) return;
    if (freeze) entry_->body->setAngularVelocity(btVector3(0, 0, 0));
    if (auto* w = world()) w->updateBodySettings(*entry_);
}

void Rigidbody::setKinematic(bool kinematic) {
    if (kinematic_ == kinematic) return;
    kinematic_ = kinematic;
    // Cleared before the early returns, so a body outside the world also loses its stored motion.
    velocity_ = glm::vec3(0.0f);
    angularVelocity_ = glm::vec3(0.0f);
    if (!entry_) return;
    auto* w = world();
    if (!w) return;
    btRigidBody& body = *entry_->body;
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.clearForces();
    if (!entry_->inWorld) return;
    // Group, mask and mass all change: take it out and put it back where its object is.
    const btTransform pose = PhysicsWorld::Impl::bodyPose(*this);
    body.setWorldTransform(pose);
    // Bullet keeps a second pose and velocities for interpolation; left stale, they could still
    // carry the old motion.
    body.setInterpolationWorldTransform(pose);
    body.setInterpolationLinearVelocity(btVector3(0, 0, 0));
    body.setInterpolationAngularVelocity(btVector3(0, 0, 0));
    entry_->motion->setWorldTransform(pose);
    entry_->writtenPosition = transform().position();
    entry_->writtenRotation = transform().rotation();
    w->reAdd(*entry_);
}

glm::vec3 Rigidbody::velocity() const {
    if (kinematic_) return glm::vec3(0.0f);
    // Steps change Bullet's velocity but not the field, which holds the last value set.
    if (entry_ && entry_->inWorld) return toGlm(entry_->body->getLinearVelocity());
    return velocity_;
}

void Rigidbody::setVelocity(const glm::vec3& v) {
    if (kinematic_) return;
    velocity_ = v;
    if (entry_ && entry_->inWorld) {
        entry_->body->setLinearVelocity(toBt(v));
        // A sleeping body would not move with its new velocity. Zero does not wake it, so stopping
        // a resting body leaves it asleep.
        if (v != glm::vec3(0.0f)) entry_->body->activate(true);
    }
}

glm::vec3 Rigidbody::angularVelocity() const {
    if (kinematic_) return glm::vec3(0.0f);
    if (entry_ && entry_->inWorld) return toGlm(entry_->body->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::setAngularVelocity(const glm::vec3& v) {
    if (kinematic_) return;
    const glm::vec3 w = freezeRotation_ ? glm::vec3(0.0f) : v;
    angularVelocity_ = w;
    if (entry_ && entry_->inWorld) {
        entry_->body->setAngularVelocity(toBt(w));
        if (w != glm::vec3(0.0f)) entry_->body->activate(true);
    }
}

bool Rigidbody::inWorld() const { return entry_ && entry_->inWorld; }

void Rigidbody::wake() {
    if (auto* w = world()) w->refresh(*this);
}

void Rigidbody::onEnabledChanged() {
    // Changes before the component has awoken are skipped; wake() calls refresh itself.
    if (auto* w = world(); w && awoken()) w->refresh(*this);
}

void Rigidbody::onActiveChanged() {
    if (auto* w = world(); w && awoken()) w->refresh(*this);
}

} // namespace engine
