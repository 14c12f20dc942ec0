// The meshes made from MeshShape data: bodies swept through their
// cross-sections and bevelled, and wheels with a rim style.

#include "engine/backend/render/MeshBuilder.h"

#include "engine/backend/render/MeshGeometry.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine::backend {
using namespace geometry;

namespace {

using Station = MeshShape::Station;

// One cross-section: a rounded rectangle, its points counter-clockwise seen
// from the front (+Z), `inset` metres in from the station on every side.
std::vector<glm::vec3> section(const Station& st, float z, float inset, float bevel, float tumblehome, int corner) {
    const float bottom = st.bottom + inset, top = st.top - inset;
    const float lowHalf = st.halfWidth - inset;
    const float highHalf = st.halfWidth * (1.0f - tumblehome) - inset;
    const float b = std::min({bevel, 0.45f * (top - bottom), 0.9f * highHalf});
    const glm::vec2 centres[4] = {{lowHalf - b, bottom + b}, {highHalf - b, top - b}, {-(highHalf - b), top - b},
                                  {-(lowHalf - b), bottom + b}};
    std::vector<glm::vec3> ring;
    ring.reserve(4 * static_cast<std::size_t>(corner + 1));
    for (int c = 0; c < 4; ++c) {
        const float from = kPi * 0.5f * static_cast<float>(c - 1);
        for (int k = 0; k <= corner; ++k) {
            const float a = from + kPi * 0.5f * static_cast<float>(k) / static_cast<float>(corner);
            ring.emplace_back(centres[c].x + b * std::cos(a), centres[c].y + b * std::sin(a), z);
        }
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
    if (s.form() == MeshShape::Form::Wheel) return weld(wheel(s.rim(), low ? 10 : 16));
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
    for (const Ring& r : rings) sections.push_back(section(*r.station, r.z, r.inset, bevel, s.tumblehome(), cornerSegments));
    const std::size_t n = sections.front().size();
    // Bands between neighbouring sections: flat along the band; each quad
    // names its own corner last, which carries the quad's normal.
    for (std::size_t i = 0; i + 1 < sections.size(); ++i) {
        const auto& a = sections[i];
        const auto& b = sections[i + 1];
        const std::size_t base = m.vertices.size();
        for (std::size_t j = 0; j < n; ++j) {
            const std::size_t k = (j + 1) % n;
            glm::vec3 face = glm::cross(a[k] - a[j], b[j] - a[j]) + glm::cross(b[j] - b[k], a[k] - b[k]);
            if (glm::dot(face, face) < 1e-20f) face = glm::vec3(a[j].x, a[j].y, 0.0f);
            addVertex(m, a[j], face);
            addVertex(m, b[j], face);
        }
        for (std::size_t j = 0; j < n; ++j) {
            const std::size_t k = (j + 1) % n;
            const auto a0 = static_cast<std::uint16_t>(base + 2 * j), b0 = static_cast<std::uint16_t>(a0 + 1);
            const auto a1 = static_cast<std::uint16_t>(base + 2 * k), b1 = static_cast<std::uint16_t>(a1 + 1);
            addTriangle(m, a1, b1, a0);
            addTriangle(m, b1, b0, a0);
        }
    }
    cap(m, sections.front(), {0, 0, -1});
    cap(m, sections.back(), {0, 0, 1});
    return m;
}

MeshData MeshBuilder::wheel(RimStyle rim, int segments) {
    MeshData m;
    // The tyre: a closed ring round the rim, its outer wall at +X.
    lathe(m, {{0.40f, 0.30f, 1}, {0.46f, 0.33f, 1}, {0.50f, 0.40f, 1}, {0.47f, 0.48f, 1}, {0.40f, 0.50f, 1},
              {-0.40f, 0.50f, 1}, {-0.47f, 0.48f, 1}, {-0.50f, 0.40f, 1}, {-0.46f, 0.33f, 1}, {-0.40f, 0.30f, 1},
              {0.40f, 0.30f, 1}},
          0, segments);
    // The rim's barrel, a ring inside the tyre with its lip at the outer face.
    lathe(m, {{0.42f, 0.25f, 0}, {0.42f, 0.32f, 0}, {0.36f, 0.34f, 0}, {-0.38f, 0.34f, 0}, {-0.38f, 0.25f, 0},
              {0.42f, 0.25f, 0}},
          0, segments);
    const int hub = std::max(8, segments / 2);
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
