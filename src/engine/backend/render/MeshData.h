#pragma once
// Vertex data of one procedural mesh, ready to upload: interleaved
// position, normal, paint (1 takes the material colour, 0 the fixed metal
// of wheel rims) and the mesh's own texture coordinates: u around a round
// mesh or along a box's face, v up it (its height in the unit cube + 0.5).

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace engine::backend {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    float paint = 1.0f;
    glm::vec2 uv{0.0f};
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices; // triangles, counter-clockwise seen from outside
};

} // namespace engine::backend
