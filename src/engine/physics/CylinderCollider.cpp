/*
 * Stores a diameter and height and calls shapeChanged() only when one of them differs; the
 * constructor leaves centre and trigger to the base setters.
 */
#include "engine/physics/CylinderCollider.h"

namespace engine {

CylinderCollider::CylinderCollider(float diameter, float height, const glm::vec3& centre, bool trigger)
    : diameter_(diameter), height_(height) {
    setCentre(centre);
    setTrigger(trigger);
}

void CylinderCollider::setSize(float diameter, float height) {
    if (diameter_ == diameter && height_ == height) return;
    diameter_ = diameter;
    height_ = height;
    shapeChanged();
}

} // namespace engine
