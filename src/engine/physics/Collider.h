#pragma once
// A solid or trigger volume on a scene object. Without a rigid body on the
// object or a parent it is static scenery; with one it is part of that body.
//
// It takes part while it is enabled and its object is shown; disabling it or
// hiding the object takes it out at once (it neither collides nor triggers)
// and enabling or showing it puts it back.
//
// A static collider is read once when it enters. One whose object or a
// parent carries an Animation or Animator is re-read before every step;
// any other static moved by code calls syncTransform().

#include "engine/core/Component.h"
#include "engine/physics/PhysicsWorld.h"

#include <glm/glm.hpp>

namespace engine {

class Rigidbody;
struct ColliderEntry;

class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger() const { return trigger_; }
    void setTrigger(bool trigger);
    // Offset of the shape from the object's origin, in the object's space.
    glm::vec3 centre() const { return centre_; }
    void setCentre(const glm::vec3& centre);

    // The rigid body this collider moves with: on its object or the nearest parent.
    Rigidbody* attachedRigidbody() const;
    // Colliding or triggering now.
    bool inWorld() const;
    // Takes the object's current transform now (a static moved by code).
    void syncTransform();

    void wake() override;
    void onEnabledChanged() override;
    void onActiveChanged() override;

    // The shape the world builds for this collider, upright in the object's
    // space: a box, or a cylinder about the object's Y axis (its x and z
    // extents are the diameters; an oval is made round with the larger).
    enum class Shape { Box, Cylinder };
    virtual Shape shape() const { return Shape::Box; }
    // Its extent, in the object's space before its scale.
    virtual glm::vec3 shapeSize() const = 0;

protected:
    // A derived collider calls this when its shape changed.
    void shapeChanged();

private:
    friend struct PhysicsWorld::Impl;
    ColliderEntry* entry_ = nullptr;
    bool trigger_ = false;
    glm::vec3 centre_{0.0f};
};

} // namespace engine
