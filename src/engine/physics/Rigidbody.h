#pragma once
// Makes its object a simulated body. Colliders on the object and on its
// children (down to the next rigid body) form its shape; the centre of
// mass is the object's origin unless set (a cone weighted at its foot).
//
// drag: every fixed step, velocity *= 1 / (1 + drag * dt) (angularDrag
// likewise for spin); Bullet's own damping is not used.
// Kinematic: the body stays where its object is (and follows the object
// when something moves it), takes no forces and pushes dynamic bodies.
// Leaving kinematic releases it where it is with zero velocity.

#include "engine/core/Component.h"
#include "engine/physics/PhysicsWorld.h"

#include <glm/glm.hpp>

namespace engine {

struct BodyEntry;

class Rigidbody : public Component {
public:
    Rigidbody() = default;
    explicit Rigidbody(float mass) : mass_(mass > 0 ? mass : 1.0f) {}
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void setMass(float kilograms);
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool use);
    bool isKinematic() const { return kinematic_; }
    void setKinematic(bool kinematic);
    bool freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(bool freeze);

    // Metres per second, world space. Zero while kinematic.
    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& velocity);
    // Radians per second about each world axis.
    glm::vec3 angularVelocity() const;
    void setAngularVelocity(const glm::vec3& velocity);

    // The point the body turns about and is weighed at, in the object's own
    // axes (metres, before its scale) from its origin. Zero by default.
    glm::vec3 centreOfMass() const { return centreOfMass_; }
    void setCentreOfMass(const glm::vec3& local);
    // How much the body grips what it rests on and touches (Bullet's
    // friction: a pair grips by the product of theirs). 0.8 by default.
    float friction() const { return friction_; }
    void setFriction(float friction);
    // The velocity the last fixed step began with (after drag): what the
    // body brought into a contact that step, before Bullet resolved it.
    glm::vec3 velocityBeforeStep() const { return velocityBeforeStep_; }

    // Simulated now (awake, enabled, shown).
    bool inWorld() const;

    void wake() override;
    void onEnabledChanged() override;
    void onActiveChanged() override;

private:
    friend struct PhysicsWorld::Impl;
    BodyEntry* entry_ = nullptr;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool kinematic_ = false;
    bool freezeRotation_ = false;
    bool keepAwake_ = false;          // never sleeps (a vehicle chassis)
    glm::vec3 velocity_{0.0f};        // kept until the body enters the world
    glm::vec3 angularVelocity_{0.0f};
    glm::vec3 centreOfMass_{0.0f};
    float friction_ = 0.8f;
    glm::vec3 velocityBeforeStep_{0.0f};
};

} // namespace engine
