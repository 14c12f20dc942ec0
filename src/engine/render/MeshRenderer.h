#pragma once
// Draws one procedural mesh with a shared material at the object's transform.

#include "engine/assets/Material.h"
#include "engine/core/Component.h"

#include <glm/glm.hpp>
#include <memory>

namespace engine {

// The three wheels are one tyre with three rim styles: Wheel a dished rim
// with a hub cap, WheelDeepDish a rim set deep inside a wide lip,
// WheelLowProfile a large flat rim in a thin tyre.
enum class MeshKind { Box, Cylinder, Cone, Plane, Sphere, Wheel, WheelDeepDish, WheelLowProfile };

class MeshRenderer : public Component {
public:
    MeshRenderer(MeshKind mesh, std::shared_ptr<Material> material) : mesh(mesh), material(std::move(material)) {}

    MeshKind mesh;
    std::shared_ptr<Material> material;
    glm::vec3 size{1.0f};   // mesh extent, before the object's scale
    glm::vec3 offset{0.0f}; // centre relative to the object
    bool castsShadow = true;
};

} // namespace engine
