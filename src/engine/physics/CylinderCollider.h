#pragma once
// An upright cylinder volume: `diameter` across the object's X and Z,
// `height` along its Y, scaled by the object's scale. For posts, trunks,
// bollards, tyre stacks: a box would stop the car short at its corners.

#include "engine/physics/Collider.h"

namespace engine {

class CylinderCollider : public Collider {
public:
    CylinderCollider() = default;
    CylinderCollider(float diameter, float height, const glm::vec3& centre = glm::vec3(0.0f), bool trigger = false);

    float diameter() const { return diameter_; }
    float height() const { return height_; }
    void setSize(float diameter, float height);

    Shape shape() const override { return Shape::Cylinder; }
    glm::vec3 shapeSize() const override { return {diameter_, height_, diameter_}; }

private:
    float diameter_ = 1.0f;
    float height_ = 1.0f;
};

} // namespace engine
