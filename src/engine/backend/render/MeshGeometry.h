#pragma once
// The pieces every procedural mesh is made of: triangles wound by their
// vertices' normals, checked vertices, a profile turned about an axis, and
// the welding of identical vertices. Shared by the fixed kinds and the shapes.

#include "engine/backend/render/MeshData.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <stdexcept>
#include <vector>

namespace engine::backend::geometry {

constexpr float kPi = 3.14159265358979f;

// Adds a triangle wound counter-clockwise about the vertices' own normals,
// so every generator can list corners in whichever order is natural. The
// last corner stays last: the shader takes a face's normal and colour from
// it (flat shading), so both halves of a quad name the same corner last.
inline void addTriangle(MeshData& m, std::uint16_t a, std::uint16_t b, std::uint16_t c) {
    const auto& va = m.vertices[a];
    const auto& vb = m.vertices[b];
    const auto& vc = m.vertices[c];
    const glm::vec3 face = glm::cross(vb.position - va.position, vc.position - va.position);
    if (glm::dot(face, face) < 1e-14f) return; // collapsed at an apex or an axis
    const glm::vec3 n = va.normal + vb.normal + vc.normal;
    if (glm::dot(face, n) >= 0) {
        m.indices.insert(m.indices.end(), {a, b, c});
    } else {
        m.indices.insert(m.indices.end(), {b, a, c});
    }
}

inline std::uint16_t addVertex(MeshData& m, glm::vec3 p, glm::vec3 n, float paint = 1.0f) {
    if (m.vertices.size() >= 65535) throw std::length_error("mesh too large for 16-bit indices");
    m.vertices.push_back(MeshVertex{p, glm::normalize(n), paint});
    return static_cast<std::uint16_t>(m.vertices.size() - 1);
}

struct ProfilePoint {
    float axial; // along the axis
    float radius;
    float paint = 1.0f;
};

// Turns a profile about an axis (0 = X, 1 = Y). The profile runs with the
// solid on its left, so each band's outward normal is (dr, -da). Bands are
// flat along the profile and smooth around the axis.
inline void lathe(MeshData& m, const std::vector<ProfilePoint>& profile, int axis, int segments) {
    auto place = [axis](float axial, float radius, float angle) {
        const float c = std::cos(angle) * radius;
        const float s = std::sin(angle) * radius;
        return axis == 0 ? glm::vec3(axial, c, s) : glm::vec3(c, axial, s);
    };
    for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
        const ProfilePoint& a = profile[i];
        const ProfilePoint& b = profile[i + 1];
        const float da = b.axial - a.axial;
        const float dr = b.radius - a.radius;
        const float len = std::sqrt(da * da + dr * dr);
        if (len < 1e-6f) continue;
        const float nAxial = dr / len;
        const float nRadial = -da / len;
        const float paint = std::min(a.paint, b.paint);
        const std::size_t base = m.vertices.size();
        for (int s = 0; s <= segments; ++s) {
            // The seam closes exactly: the last column is the first again.
            const float angle = s == segments ? 0.0f : 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const glm::vec3 n = place(nAxial, nRadial, angle);
            addVertex(m, place(a.axial, a.radius, angle), n, paint);
            addVertex(m, place(b.axial, b.radius, angle), n, paint);
        }
        for (int s = 0; s < segments; ++s) {
            const auto i0 = static_cast<std::uint16_t>(base + 2 * s);
            const auto i1 = static_cast<std::uint16_t>(i0 + 1);
            const auto i2 = static_cast<std::uint16_t>(i0 + 2);
            const auto i3 = static_cast<std::uint16_t>(i0 + 3);
            addTriangle(m, i2, i3, i0);
            addTriangle(m, i3, i1, i0);
        }
    }
}

// Merges vertices that are the same in every attribute (a cap's centre
// ring, shared edges), so the driver shades each only once.
inline MeshData weld(const MeshData& in) {
    MeshData out;
    std::map<std::array<float, 7>, std::uint16_t> seen;
    std::vector<std::uint16_t> remap(in.vertices.size());
    for (std::size_t i = 0; i < in.vertices.size(); ++i) {
        const MeshVertex& v = in.vertices[i];
        auto q = [](float f) { return std::round(f * 1e5f) / 1e5f; };
        const std::array<float, 7> key{q(v.position.x), q(v.position.y), q(v.position.z), q(v.normal.x),
                                       q(v.normal.y),   q(v.normal.z),   v.paint};
        auto [it, added] = seen.try_emplace(key, static_cast<std::uint16_t>(out.vertices.size()));
        if (added) out.vertices.push_back(v);
        remap[i] = it->second;
    }
    out.indices.reserve(in.indices.size());
    for (std::uint16_t i : in.indices) out.indices.push_back(remap[i]);
    return out;
}

// A box of half extents `half` along the columns of `axes` (unit and
// square to each other), about `centre`.
inline void orientedBox(MeshData& m, const glm::mat3& axes, glm::vec3 centre, glm::vec3 half, float paint) {
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            const int u = (axis + 1) % 3;
            const int v = (axis + 2) % 3;
            const glm::vec3 n = axes[axis] * sign;
            std::uint16_t corner[4];
            for (int k = 0; k < 4; ++k) {
                const float su = (k == 1 || k == 2) ? 1.0f : -1.0f;
                const float sv = k >= 2 ? 1.0f : -1.0f;
                const glm::vec3 p = centre + n * half[axis] + axes[u] * (su * half[u]) + axes[v] * (sv * half[v]);
                corner[k] = addVertex(m, p, n, paint);
            }
            addTriangle(m, corner[0], corner[1], corner[2]);
            addTriangle(m, corner[0], corner[2], corner[3]);
        }
    }
}

} // namespace engine::backend::geometry
