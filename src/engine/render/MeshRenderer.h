#pragma once
// Draws one procedural mesh with a shared material at the object's transform:
// one of the fixed kinds, each filling the unit cube and stretched to `size`,
// or a MeshShape (a swept body, a wheel with its rim style).

#include "engine/assets/Material.h"
#include "engine/core/Component.h"
#include "engine/render/MeshShape.h"

#include <glm/glm.hpp>
#include <memory>

namespace engine {

enum class MeshKind { Box, Cylinder, Cone, Plane, Sphere, Wheel, Shaped };

class MeshRenderer : public Component {
public:
    MeshRenderer(MeshKind mesh, std::shared_ptr<Material> material) : mesh(mesh), material(std::move(material)) {}
    // A swept shape keeps its own metres: size and offset come from its bounds.
    MeshRenderer(std::shared_ptr<const MeshShape> shape, std::shared_ptr<Material> material)
        : mesh(MeshKind::Shaped), material(std::move(material)) {
        setShape(std::move(shape));
    }

    // Swaps the shape (a wheel's rim style); a swept one also sets size and offset.
    void setShape(std::shared_ptr<const MeshShape> next) {
        shape = std::move(next);
        mesh = MeshKind::Shaped;
        if (shape && shape->form() == MeshShape::Form::Sweep) {
            size = shape->boundsMax() - shape->boundsMin();
            offset = (shape->boundsMax() + shape->boundsMin()) * 0.5f;
        }
    }

    MeshKind mesh;
    std::shared_ptr<Material> material;
    std::shared_ptr<const MeshShape> shape; // drawn when mesh is Shaped
    glm::vec3 size{1.0f};   // mesh extent, before the object's scale
    glm::vec3 offset{0.0f}; // centre relative to the object
    bool castsShadow = true;
};

} // namespace engine
