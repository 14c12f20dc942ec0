// The procedural meshes: each fills the unit cube, every triangle faces the
// way its normals say (back faces are culled, so a flipped one vanishes),
// and the solids are closed, every edge shared by two triangles running
// opposite ways.

#include "engine/backend/render/MeshBuilder.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>

namespace {

using engine::MeshKind;
using engine::backend::MeshBuilder;
using engine::backend::MeshData;
using engine::backend::MeshDetail;

struct Case {
    MeshKind kind;
    const char* name;
    bool solid;
    glm::vec3 extent; // expected size of the bounding box
};

const Case kCases[] = {
    {MeshKind::Box, "Box", true, {1, 1, 1}},
    {MeshKind::Cylinder, "Cylinder", true, {1, 1, 1}},
    {MeshKind::Cone, "Cone", true, {1, 1, 1}},
    {MeshKind::Plane, "Plane", false, {1, 0, 1}},
    {MeshKind::Sphere, "Sphere", true, {1, 1, 1}},
    {MeshKind::Wheel, "Wheel", true, {1, 1, 1}},
};

using Point = std::tuple<long, long, long>;
Point quantise(glm::vec3 p) {
    return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

TEST(MeshBuilder, EveryKindFillsTheUnitCubeWithOutwardFacingTriangles) {
    for (const Case& c : kCases) {
        for (MeshDetail detail : {MeshDetail::Full, MeshDetail::Low}) {
            const std::string label = std::string(c.name) + (detail == MeshDetail::Low ? " (low)" : "");
            const MeshData m = MeshBuilder::build(c.kind, detail);
            ASSERT_FALSE(m.indices.empty()) << label;
            ASSERT_EQ(m.indices.size() % 3, 0u) << label;
            glm::vec3 lo(1e9f), hi(-1e9f);
            for (const auto& v : m.vertices) {
                lo = glm::min(lo, v.position);
                hi = glm::max(hi, v.position);
                EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f) << label;
            }
            for (int a = 0; a < 3; ++a) EXPECT_NEAR(hi[a] - lo[a], c.extent[a], 1e-4f) << label << " axis " << a;
            EXPECT_NEAR(glm::length((lo + hi) * 0.5f), 0.0f, 1e-4f) << label << " is not centred";

            for (std::size_t i = 0; i < m.indices.size(); i += 3) {
                ASSERT_LT(m.indices[i + 2], m.vertices.size()) << label;
                const auto& a = m.vertices[m.indices[i]];
                const auto& b = m.vertices[m.indices[i + 1]];
                const auto& d = m.vertices[m.indices[i + 2]];
                const glm::vec3 face = glm::cross(b.position - a.position, d.position - a.position);
                ASSERT_GT(glm::length(face), 1e-7f) << label << ": a collapsed triangle at " << i / 3;
                EXPECT_GT(glm::dot(face, a.normal + b.normal + d.normal), 0.0f)
                    << label << ": triangle " << i / 3 << " winds against its normals";
            }
        }
    }
}

TEST(MeshBuilder, SolidsAreClosed) {
    for (const Case& c : kCases) {
        if (!c.solid) continue;
        for (MeshDetail detail : {MeshDetail::Full, MeshDetail::Low}) {
            const MeshData m = MeshBuilder::build(c.kind, detail);
            std::map<std::pair<Point, Point>, int> edges; // directed, by position
            for (std::size_t i = 0; i < m.indices.size(); i += 3)
                for (int k = 0; k < 3; ++k) {
                    const Point from = quantise(m.vertices[m.indices[i + k]].position);
                    const Point to = quantise(m.vertices[m.indices[i + (k + 1) % 3]].position);
                    ++edges[{from, to}];
                }
            int open = 0, doubled = 0;
            for (const auto& [edge, count] : edges) {
                if (count > 1) ++doubled;
                const auto back = edges.find({edge.second, edge.first});
                if (back == edges.end() || back->second != count) ++open;
            }
            EXPECT_EQ(open, 0) << c.name << (detail == MeshDetail::Low ? " (low)" : "") << " has unmatched edges";
            EXPECT_EQ(doubled, 0) << c.name << " has an edge run twice the same way (a flipped triangle)";
        }
    }
}

TEST(MeshBuilder, LowDetailHasFewerTrianglesAndOnlyTheWheelHasMetal) {
    for (const Case& c : kCases) {
        const MeshData full = MeshBuilder::build(c.kind, MeshDetail::Full);
        const MeshData low = MeshBuilder::build(c.kind, MeshDetail::Low);
        EXPECT_LE(low.indices.size(), full.indices.size()) << c.name;
        bool metal = false, paint = false;
        for (const auto& v : full.vertices) (v.paint < 0.5f ? metal : paint) = true;
        EXPECT_TRUE(paint) << c.name;
        EXPECT_EQ(metal, c.kind == MeshKind::Wheel) << c.name;
    }
    // The wheel turns about X: its tread is round in Y and Z.
    const MeshData wheel = MeshBuilder::build(MeshKind::Wheel);
    for (const auto& v : wheel.vertices) EXPECT_LE(std::hypot(v.position.y, v.position.z), 0.5f + 1e-4f);
}

} // namespace

namespace {

// Texture coordinates: v is the height in the unit cube (0 the foot, 1 the
// top, so a cone's stripe sits at one height all round), and no triangle
// reaches across the seam where u starts again (welded there, a strip of
// the round meshes would show the whole texture squeezed backwards).
TEST(MeshBuilder, TextureCoordinatesRunUpTheMeshAndNeverAcrossTheSeam) {
    for (const Case& c : kCases) {
        for (MeshDetail detail : {MeshDetail::Full, MeshDetail::Low}) {
            const MeshData m = MeshBuilder::build(c.kind, detail);
            for (const auto& v : m.vertices) {
                EXPECT_NEAR(v.uv.y, v.position.y + 0.5f, 1e-5f) << c.name;
                EXPECT_GE(v.uv.x, -1e-5f) << c.name;
                EXPECT_LE(v.uv.x, 1.0f + 1e-5f) << c.name;
            }
            const bool round = c.kind != MeshKind::Box && c.kind != MeshKind::Plane; // flat faces span 0..1
            for (std::size_t i = 0; round && i < m.indices.size(); i += 3) {
                float lo = 2, hi = -1;
                for (int k = 0; k < 3; ++k) {
                    lo = std::min(lo, m.vertices[m.indices[i + k]].uv.x);
                    hi = std::max(hi, m.vertices[m.indices[i + k]].uv.x);
                }
                EXPECT_LT(hi - lo, 0.5f) << c.name << " triangle " << i / 3 << " spans the seam";
            }
        }
    }
}

} // namespace
