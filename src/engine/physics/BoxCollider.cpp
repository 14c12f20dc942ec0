/*
 * Stores a box size and calls shapeChanged() only when a new size differs from the old one.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

BoxCollider::BoxCollider(const glm::vec3& size, const glm::vec3& centre, bool trigger) : size_(size) {
    setCentre(centre);
    setTrigger(trigger);
}

void BoxCollider::setSize(const glm::vec3& size) {
    if (size_ == size) return;
    size_ = size;
    shapeChanged();
}

} // namespace engine
