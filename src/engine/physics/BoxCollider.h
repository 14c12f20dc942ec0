#pragma once
// A box volume: `size` in the object's space, scaled by the object's scale.

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    explicit BoxCollider(const glm::vec3& size, const glm::vec3& centre = glm::vec3(0.0f), bool trigger = false);

    glm::vec3 size() const { return size_; }
    void setSize(const glm::vec3& size);

    glm::vec3 shapeSize() const override { return size_; }

private:
    glm::vec3 size_{1.0f};
};

} // namespace engine
