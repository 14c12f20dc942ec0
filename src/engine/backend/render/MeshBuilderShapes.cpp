// The meshes made from MeshShape data: bodies swept through their
// cross-sections and bevelled, and wheels with a rim style.

#include "engine/backend/render/MeshBuilder.h"

#include "engine/backend/render/MeshGeometry.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine::backend {
using namespace geometry;

namespace {

using Station = MeshShape::Station;

// The corner radius of a section `inset` in from its station.
float cornerRadius(const Station& st, float inset, float bevel, float tumblehome) {
    const float top = st.top - inset, bottom = st.bottom + inset;
    return std::min({bevel, 0.45f * (top - bottom), 0.9f * (st.halfWidth * (1.0f - tumblehome) - inset)});
}

// How far the side leans from upright (radians) at that section.
float leanOf(const Station& st, float inset, float bevel, float tumblehome) {
    const float b = cornerRadius(st, inset, bevel, tumblehome);
    return std::atan2(st.halfWidth * tumblehome, (st.top - st.bottom - 2.0f * inset) - 2.0f * b);
}

// One cross-section: a rounded rectangle, its points counter-clockwise seen
// from the front (+Z), `inset` metres in from the station on every side.
// The sides lean in by the tumblehome; the upper arcs start at `lean` (the
// most any section of the shape leans), so every section is convex and
// has its points at the same angles, and the bands between them lie flat.
std::vector<glm::vec3> section(const Station& st, float z, float inset, float bevel, float tumblehome, float lean,
                               int corner) {
    const float bottom = st.bottom + inset, top = st.top - inset;
    const float lowHalf = st.halfWidth - inset;
    const float highHalf = st.halfWidth * (1.0f - tumblehome) - inset;
    const float b = cornerRadius(st, inset, bevel, tumblehome);
    const glm::vec2 centres[4] = {{lowHalf - b, bottom + b}, {highHalf - b, top - b}, {-(highHalf - b), top - b},
                                  {-(lowHalf - b), bottom + b}};
    const float half = kPi * 0.5f;
    const float spans[4][2] = {{-half, 0.0f}, {lean, half}, {half, 2.0f * half - lean}, {2.0f * half, 3.0f * half}};
    std::vector<glm::vec3> ring;
    ring.reserve(4 * static_cast<std::size_t>(corner + 1));
    for (int c = 0; c < 4; ++c)
        for (int k = 0; k <= corner; ++k) {
            const float a = spans[c][0] + (spans[c][1] - spans[c][0]) * static_cast<float>(k) / static_cast<float>(corner);
            ring.emplace_back(centres[c].x + b * std::cos(a), centres[c].y + b * std::sin(a), z);
        }
    return ring;
}

// A flat end: a fan about the section's middle, facing `facing`.
void cap(MeshData& m, const std::vector<glm::vec3>& ring, glm::vec3 facing) {
    glm::vec3 middle(0.0f);
    for (const glm::vec3& p : ring) middle += p;
    middle /= static_cast<float>(ring.size());
    const std::uint16_t c = addVertex(m, middle, facing);
    const std::size_t base = m.vertices.size();
    for (const glm::vec3& p : ring) addVertex(m, p, facing);
    for (std::size_t j = 0; j < ring.size(); ++j) {
        const auto a = static_cast<std::uint16_t>(base + j);
        const auto b = static_cast<std::uint16_t>(base + (j + 1) % ring.size());
        addTriangle(m, a, b, c);
    }
}

// Rotation about X (the wheel's axle) by `angle`.
glm::mat3 aboutAxle(float angle) { return glm::mat3(glm::rotate(glm::mat4(1.0f), angle, glm::vec3(1, 0, 0))); }

} // namespace

MeshData MeshBuilder::shape(const MeshShape& s, MeshDetail detail) {
    const bool low = detail == MeshDetail::Low;
    if (s.form() == MeshShape::Form::Wheel) return weld(wheel(s.rim(), low ? 8 : 12)); // multiples of four: round meshes touch every face of the cube
    // Into the unit cube, as every mesh is: the renderer stretches it back
    // by the shape's bounds (MeshRenderer::setShape).
    MeshData m = sweep(s, low ? 1 : 2, !low);
    const glm::vec3 centre = (s.boundsMin() + s.boundsMax()) * 0.5f;
    const glm::vec3 size = glm::max(s.boundsMax() - s.boundsMin(), glm::vec3(1e-4f));
    for (MeshVertex& v : m.vertices) {
        v.position = (v.position - centre) / size;
        v.normal = glm::normalize(v.normal * size);
    }
    return weld(m);
}

MeshData MeshBuilder::sweep(const MeshShape& s, int cornerSegments, bool roundEnds) {
    const std::vector<Station>& st = s.stations();
    const float bevel = s.bevel();
    // The sections in order from the back, with the rounding of each end:
    // sections a bevel further out, inset along a quarter circle.
    struct Ring {
        const Station* station;
        float z, inset;
    };
    std::vector<Ring> rings;
    const int endSteps = roundEnds ? 2 : 1;
    for (int k = endSteps; k >= 1; --k) {
        const float a = kPi * 0.5f * static_cast<float>(k) / static_cast<float>(endSteps);
        rings.push_back({&st.front(), st.front().z - bevel * std::sin(a), bevel * (1.0f - std::cos(a))});
    }
    for (const Station& x : st) rings.push_back({&x, x.z, 0.0f});
    for (int k = 1; k <= endSteps; ++k) {
        const float a = kPi * 0.5f * static_cast<float>(k) / static_cast<float>(endSteps);
        rings.push_back({&st.back(), st.back().z + bevel * std::sin(a), bevel * (1.0f - std::cos(a))});
    }

    MeshData m;
    std::vector<std::vector<glm::vec3>> sections;
    sections.reserve(rings.size());
    float lean = 0.0f;
    if (s.tumblehome() > 0.0f)
        for (const Ring& r : rings) lean = std::max(lean, leanOf(*r.station, r.inset, bevel, s.tumblehome()));
    for (const Ring& r : rings)
        sections.push_back(section(*r.station, r.z, r.inset, bevel, s.tumblehome(), lean, cornerSegments));
    const std::size_t n = sections.front().size();
    // Bands between neighbouring sections, flat-shaded.
    for (std::size_t i = 0; i + 1 < sections.size(); ++i) {
        const auto& a = sections[i];
        const auto& b = sections[i + 1];
        for (std::size_t j = 0; j < n; ++j) {
            const std::size_t k = (j + 1) % n;
            // Wound outwards by the sections' order (counter-clockwise seen from the front). A band between sections
            // inset by different amounts (the rounded ends) is not quite flat,
            // so each triangle has its own normal, the one it is shaded by.
            const glm::vec3 corners[2][3] = {{a[j], a[k], b[j]}, {a[k], b[k], b[j]}};
            const glm::vec3 n0 = glm::cross(a[k] - a[j], b[j] - a[j]), n1 = glm::cross(b[k] - a[k], b[j] - a[k]);
            const float l0 = glm::length(n0), l1 = glm::length(n1);
            if (l0 > 1e-10f && l1 > 1e-10f && glm::dot(n0, n1) > 0.998f * l0 * l1) {
                // Flat to within 3.6 degrees (most of the body): one quad of four corners.
                const glm::vec3 n = n0 / l0 + n1 / l1;
                const auto p = addVertex(m, a[j], n), q = addVertex(m, a[k], n);
                const auto r = addVertex(m, b[j], n), t = addVertex(m, b[k], n);
                m.indices.insert(m.indices.end(), {p, q, r, q, t, r});
                continue;
            }
            for (const auto& t : corners) {
                const glm::vec3 normal = glm::cross(t[1] - t[0], t[2] - t[0]);
                if (glm::dot(normal, normal) < 1e-20f) continue; // none in a valid shape (the mesh test)
                const auto p = addVertex(m, t[0], normal), q = addVertex(m, t[1], normal), r = addVertex(m, t[2], normal);
                m.indices.insert(m.indices.end(), {p, q, r});
            }
        }
    }
    cap(m, sections.front(), {0, 0, -1});
    cap(m, sections.back(), {0, 0, 1});
    return m;
}

MeshData MeshBuilder::wheel(RimStyle rim, int segments) {
    MeshData m;
    // The tyre: a closed ring round the rim, its outer wall at +X.
    lathe(m, {{0.40f, 0.30f, 1}, {0.50f, 0.38f, 1}, {0.45f, 0.50f, 1}, {-0.45f, 0.50f, 1}, {-0.50f, 0.38f, 1},
              {-0.40f, 0.30f, 1}, {0.40f, 0.30f, 1}},
          0, segments);
    // The rim's barrel, a ring inside the tyre, its lip at the outer face.
    lathe(m, {{0.42f, 0.25f, 0}, {0.42f, 0.33f, 0}, {-0.38f, 0.33f, 0}, {-0.38f, 0.25f, 0}, {0.42f, 0.25f, 0}}, 0,
          segments);
    const int hub = 8;
    if (rim == RimStyle::Dished) {
        // A dished face across the whole rim with dark vents and five bolts:
        // they show the wheel turning.
        lathe(m, {{0.30f, 0.00f, 0}, {0.30f, 0.07f, 0}, {0.22f, 0.10f, 0}, {0.27f, 0.26f, 0}, {0.10f, 0.27f, 0},
                  {0.10f, 0.00f, 0}},
              0, segments);
        for (int k = 0; k < 5; ++k) {
            const glm::mat3 turn = aboutAxle(2.0f * kPi * static_cast<float>(k) / 5.0f);
            orientedBox(m, turn, turn * glm::vec3(0.305f, 0.045f, 0), {0.02f, 0.014f, 0.014f}, 0);
            const glm::mat3 vent = aboutAxle(2.0f * kPi * (static_cast<float>(k) + 0.5f) / 5.0f);
            orientedBox(m, vent, vent * glm::vec3(0.255f, 0.175f, 0), {0.02f, 0.05f, 0.03f}, 1);
        }
        return m;
    }
    // Spokes from a hub to the barrel over a dark disc (the brake).
    lathe(m, {{0.36f, 0.00f, 0}, {0.36f, 0.05f, 0}, {0.32f, 0.08f, 0}, {0.22f, 0.08f, 0}, {0.22f, 0.00f, 0}}, 0, hub);
    lathe(m, {{0.12f, 0.00f, 1}, {0.12f, 0.28f, 1}, {0.04f, 0.28f, 1}, {0.04f, 0.00f, 1}}, 0, hub);
    const int spokes = rim == RimStyle::FiveSpoke ? 5 : 10;
    const glm::vec3 half = rim == RimStyle::FiveSpoke ? glm::vec3(0.04f, 0.11f, 0.035f) : glm::vec3(0.025f, 0.11f, 0.014f);
    for (int k = 0; k < spokes; ++k) {
        const glm::mat3 turn = aboutAxle(2.0f * kPi * static_cast<float>(k) / static_cast<float>(spokes));
        orientedBox(m, turn, turn * glm::vec3(0.29f, 0.175f, 0), half, 0);
    }
    return m;
}

} // namespace engine::backend
