/*
 * Generates the fixed unit meshes on the CPU, with no GL calls. The entry point picks a generator
 * and, for the round ones, a coarser tessellation at low detail, then welds the result. Boxes and
 * planes write their corners directly, the sphere walks a latitude grid, and the other round
 * meshes hand a profile to lathe(). Vertices must be added before the triangles that name them,
 * because addTriangle() reads their positions and normals to choose the winding.
 */
#include "engine/backend/render/MeshBuilder.h"

#include "engine/backend/render/MeshGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <stdexcept>

namespace engine::backend {
using namespace geometry;

// Only round meshes are welded: they repeat their first column at the seam. A box's coincident
// corners differ in normal and a plane has no duplicates, so welding would merge nothing there.
MeshData MeshBuilder::build(MeshKind kind, MeshDetail detail) {
    const bool low = detail == MeshDetail::Low;
    switch (kind) {
    case MeshKind::Box: return box();
    case MeshKind::Cylinder: return weld(low ? cylinder(8) : cylinder());
    case MeshKind::Cone: return weld(low ? cone(8) : cone());
    case MeshKind::Plane: return plane(4);
    case MeshKind::Sphere: return weld(low ? sphere(12, 6) : sphere());
    case MeshKind::Wheel: return weld(low ? wheel(12, true) : wheel());
    case MeshKind::Shaped: return box(); // a shaped renderer without its shape
    }
    // Reached only by a value outside the enumerators above, such as a bad cast.
    throw std::invalid_argument("unknown mesh kind");
}

MeshData MeshBuilder::box() {
    MeshData m;
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            glm::vec3 n(0.0f);
            n[axis] = sign;
            const int u = (axis + 1) % 3;
            const int v = (axis + 2) % 3;
            // Four corners per face, 24 in all, since each face needs its own normal for hard
            // edges.
            std::uint16_t corner[4];
            for (int k = 0; k < 4; ++k) {
                glm::vec3 p = n * 0.5f;
                p[u] = (k == 1 || k == 2) ? 0.5f : -0.5f;
                p[v] = (k >= 2) ? 0.5f : -0.5f;
                corner[k] = addVertex(m, p, n);
            }
            addTriangle(m, corner[0], corner[1], corner[2]);
            addTriangle(m, corner[0], corner[2], corner[3]);
        }
    }
    return m;
}

MeshData MeshBuilder::plane(int cells) {
    // A grid, not one quad: llvmpipe rasterises a huge triangle (the ground
    // reaching far past the screen) many times slower than several small ones.
    MeshData m;
    const glm::vec3 up(0, 1, 0);
    // Zero or negative counts become one cell, which also keeps the divisions below valid.
    const int n = std::max(1, cells);
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x)
            addVertex(m, {-0.5f + static_cast<float>(x) / n, 0, -0.5f + static_cast<float>(z) / n}, up);
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            // Row-major index into the grid: with n = 4, cell x = 2, z = 1 gives a = 7, b = 8, c =
            // 12, d = 13.
            const auto a = static_cast<std::uint16_t>(z * (n + 1) + x);
            const auto b = static_cast<std::uint16_t>(a + 1);
            const auto c = static_cast<std::uint16_t>(a + n + 1);
            const auto d = static_cast<std::uint16_t>(c + 1);
            addTriangle(m, a, b, d);
            addTriangle(m, a, d, c);
        }
    return m;
}

MeshData MeshBuilder::cylinder(int segments) {
    MeshData m;
    lathe(m, {{0.5f, 0.0f}, {0.5f, 0.5f}, {-0.5f, 0.5f}, {-0.5f, 0.0f}}, 1, segments);
    return m;
}

MeshData MeshBuilder::cone(int segments) {
    MeshData m;
    // The slanted band has da = -1 and dr = 0.5, so its normal leans up the axis: about 0.45
    // axial, 0.89 radial.
    lathe(m, {{0.5f, 0.0f}, {-0.5f, 0.5f}, {-0.5f, 0.0f}}, 1, segments);
    return m;
}

MeshData MeshBuilder::sphere(int segments, int rings) {
    MeshData m;
    for (int r = 0; r <= rings; ++r) {
        const float phi = kPi * static_cast<float>(r) / static_cast<float>(rings);
        for (int s = 0; s <= segments; ++s) {
            const float theta = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const glm::vec3 n{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
            addVertex(m, n * 0.5f, n);
        }
    }
    // The stride counts the repeated seam column, so 20 segments make rows of 21.
    const int row = segments + 1;
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            const auto i0 = static_cast<std::uint16_t>(r * row + s);
            const auto i1 = static_cast<std::uint16_t>(i0 + 1);
            const auto i2 = static_cast<std::uint16_t>(i0 + row);
            const auto i3 = static_cast<std::uint16_t>(i2 + 1);
            // At each pole one triangle of every cell has no area and addTriangle() drops it,
            // leaving 360 at 20 by 10.
            addTriangle(m, i2, i3, i0);
            addTriangle(m, i3, i1, i0);
        }
    }
    return m;
}

MeshData MeshBuilder::wheel(int segments, bool simple) {
    MeshData m;
    if (simple) {
        // Tyre and a flat rim face on each side.
        lathe(m, {{0.46f, 0.00f, 0}, {0.46f, 0.32f, 0}, {0.50f, 0.40f, 1}, {0.42f, 0.50f, 1},
                  {-0.42f, 0.50f, 1}, {-0.50f, 0.40f, 1}, {-0.46f, 0.32f, 0}, {-0.46f, 0.00f, 0}},
              0, segments);
        return m;
    }
    // Outer hub cap, a dished rim and its lip, then the tyre's sidewall,
    // shoulder and tread, and a plain inner face. Paint 0 is the rim metal.
    const std::vector<ProfilePoint> profile{
        {0.30f, 0.00f, 0}, {0.30f, 0.08f, 0}, {0.20f, 0.11f, 0}, {0.26f, 0.27f, 0},
        {0.40f, 0.31f, 0}, {0.42f, 0.33f, 0},
        {0.46f, 0.34f, 1}, {0.50f, 0.40f, 1}, {0.48f, 0.47f, 1}, {0.42f, 0.50f, 1},
        {-0.42f, 0.50f, 1}, {-0.48f, 0.47f, 1}, {-0.50f, 0.40f, 1}, {-0.46f, 0.34f, 1},
        {-0.40f, 0.32f, 0}, {-0.40f, 0.00f, 0},
    };
    // A band takes the lower paint of its two ends, so the one from radius 0.33 to 0.34 is still
    // rim metal.
    lathe(m, profile, 0, segments);
    return m;
}

} // namespace engine::backend
