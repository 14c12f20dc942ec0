// The procedural meshes: each fills the unit cube, every triangle faces the
// way its normals say (back faces are culled, so a flipped one vanishes),
// and the solids are closed, every edge shared by two triangles running
// opposite ways: the fixed kinds and every part of every car.

#include "engine/backend/render/MeshBuilder.h"

#include "content/cars/CarBody.h"
#include "content/cars/CarCatalog.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshShape.h"
#include "support/EngineFixture.h"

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

// `solid` decides whether SolidsAreClosed looks at the shape; an open sheet like the plane has
// edges with one triangle only. An extent of 0 means flat along that axis.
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
bool isWheel(MeshKind k) { return k == MeshKind::Wheel; }

using Point = std::tuple<long, long, long>;
// Vertices at one place may differ in normal or by a rounding error, so edges are matched by
// position in steps of 0.0001: 0.5 and 0.50001 both become 5000.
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
            // Starts inside out, so the first vertex sets both corners.
            glm::vec3 lo(1e9f), hi(-1e9f);
            for (const auto& v : m.vertices) {
                lo = glm::min(lo, v.position);
                hi = glm::max(hi, v.position);
                EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f) << label;
            }
            for (int a = 0; a < 3; ++a) EXPECT_NEAR(hi[a] - lo[a], c.extent[a], 1e-4f) << label << " axis " << a;
            // The size alone would pass a mesh that sits off to one side; the middle of its box
            // must be at the origin.
            EXPECT_NEAR(glm::length((lo + hi) * 0.5f), 0.0f, 1e-4f) << label << " is not centred";

            for (std::size_t i = 0; i < m.indices.size(); i += 3) {
                ASSERT_LT(m.indices[i + 2], m.vertices.size()) << label;
                const auto& a = m.vertices[m.indices[i]];
                const auto& b = m.vertices[m.indices[i + 1]];
                const auto& d = m.vertices[m.indices[i + 2]];
                // The cross product points to the side from which a, b, d run anticlockwise: with
                // a at the origin, b at 1,0,0 and d at 0,1,0 it is 0,0,1, so the normals must lean
                // towards +Z.
                const glm::vec3 face = glm::cross(b.position - a.position, d.position - a.position);
                // A triangle without area has no facing, and the check that follows would mean
                // nothing for it.
                ASSERT_GT(glm::length(face), 1e-7f) << label << ": a collapsed triangle at " << i / 3;
                // Adding the three normals gives the general direction on curved sides, where each
                // corner has its own.
                EXPECT_GT(glm::dot(face, a.normal + b.normal + d.normal), 0.0f)
                    << label << ": triangle " << i / 3 << " winds against its normals";
            }
        }
    }
}

// Every edge of a closed mesh, by position, is run once each way by the two
// triangles that share it; and the whole encloses a positive volume (its
// triangles face out). Empty when it holds, else what is wrong.
std::string closedFault(const MeshData& m) {
    std::map<std::pair<Point, Point>, int> edges; // directed, by position
    double volume = 0;
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        const glm::vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                        c = m.vertices[m.indices[i + 2]].position;
        volume += glm::dot(a, glm::cross(b, c)) / 6.0;
        for (int k = 0; k < 3; ++k) {
            const Point from = quantise(m.vertices[m.indices[i + k]].position);
            const Point to = quantise(m.vertices[m.indices[i + (k + 1) % 3]].position);
            ++edges[{from, to}];
        }
    }
    int open = 0, doubled = 0;
    for (const auto& [edge, count] : edges) {
        if (count > 1) ++doubled;
        const auto back = edges.find({edge.second, edge.first});
        if (back == edges.end() || back->second != count) ++open;
    }
    std::string fault;
    if (open) fault += std::to_string(open) + " unmatched edges; ";
    if (doubled) fault += std::to_string(doubled) + " edges run twice the same way (a flipped triangle); ";
    if (volume <= 0) fault += "faces inwards (volume " + std::to_string(volume) + "); ";
    return fault;
}

// No triangle without area, none wound against its normals.
std::string triangleFault(const MeshData& m) {
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        const auto& a = m.vertices[m.indices[i]];
        const auto& b = m.vertices[m.indices[i + 1]];
        const auto& d = m.vertices[m.indices[i + 2]];
        const glm::vec3 face = glm::cross(b.position - a.position, d.position - a.position);
        if (!(glm::length(face) > 1e-7f)) return "triangle " + std::to_string(i / 3) + " has no area";
        if (glm::dot(face, a.normal + b.normal + d.normal) <= 0.0f)
            return "triangle " + std::to_string(i / 3) + " winds against its normals";
    }
    return "";
}

TEST(MeshBuilder, SolidsAreClosed) {
    for (const Case& c : kCases) {
        if (!c.solid) continue;
        for (MeshDetail detail : {MeshDetail::Full, MeshDetail::Low})
            EXPECT_EQ(closedFault(MeshBuilder::build(c.kind, detail)), "") << c.name << (detail == MeshDetail::Low ? " (low)" : "");
    }
}

// Every part of every car the game builds (the turntable's, with wheels of
// each rim style, and the drivable one's wheels), at both details: closed,
// facing out, no collapsed triangle, filling the unit cube the renderer
// stretches to the part's size.
class CarMeshes : public testsupport::EngineFixture {};

TEST_F(CarMeshes, EveryCarPartIsClosedWithNoCollapsedTriangle) {
    const content::CarCatalog& catalog = content::CarCatalog::shipped();
    ASSERT_GE(catalog.count(), 5);
    load([&](engine::Scene& s) {
        for (const content::CarInfo& car : catalog.cars()) {
            auto& holder = s.create("Car-" + car.id);
            content::buildCarBody(s, holder, car, true);
        }
        auto& rims = s.create("Rims");
        for (int r = 0; r < engine::kRimStyleCount; ++r)
            content::buildCarWheel(s, rims, "Wheel", {0, 0.3f, 0}, 0.3f, 0.2f, static_cast<engine::RimStyle>(r));
    });
    engine::Scene& scene = this->scene();

    int parts = 0, shapes = 0;
    std::size_t triangles = 0;
    for (const auto& object : scene.objects()) {
        const auto* r = object->get<engine::MeshRenderer>();
        if (!r) continue;
        ++parts;
        for (MeshDetail detail : {MeshDetail::Full, MeshDetail::Low}) {
            const std::string label = object->path() + (detail == MeshDetail::Low ? " (low)" : "");
            MeshData m;
            if (r->mesh == MeshKind::Shaped) {
                ASSERT_TRUE(r->shape) << label << " is shaped but has no shape";
                m = MeshBuilder::shape(*r->shape, detail);
                if (detail == MeshDetail::Full) {
                    ++shapes;
                    triangles += m.indices.size() / 3;
                }
            } else {
                m = MeshBuilder::build(r->mesh, detail);
            }
            ASSERT_FALSE(m.indices.empty()) << label;
            EXPECT_EQ(triangleFault(m), "") << label;
            EXPECT_EQ(closedFault(m), "") << label;
            glm::vec3 lo(1e9f), hi(-1e9f);
            for (const auto& v : m.vertices) {
                lo = glm::min(lo, v.position);
                hi = glm::max(hi, v.position);
            }
            EXPECT_NEAR(glm::length(lo + glm::vec3(0.5f)), 0.0f, 1e-3f) << label << " does not fill the unit cube";
            EXPECT_NEAR(glm::length(hi - glm::vec3(0.5f)), 0.0f, 1e-3f) << label << " does not fill the unit cube";
        }
    }
    EXPECT_GT(shapes, 5 * 7) << "the cars are not built from swept shapes";
    EXPECT_GT(parts, shapes);
    (void)triangles;

    // A rim style is the wheel mesh's shape: swapped, the wheel keeps its size.
    engine::SceneObject* wheel = scene.find("Rims/Wheel");
    ASSERT_TRUE(wheel);
    auto* tyre = wheel->children().front()->get<engine::MeshRenderer>();
    const glm::vec3 size = tyre->size;
    content::setRimStyle(*wheel, engine::RimStyle::Mesh);
    EXPECT_EQ(tyre->shape, engine::MeshShape::wheel(engine::RimStyle::Mesh));
    EXPECT_EQ(tyre->size, size);
}

// A swept shape refuses what it cannot bevel, naming the station.
TEST(MeshBuilder, ASweepRefusesStationsItCannotBevel) {
    using engine::MeshShape;
    const struct {
        std::vector<MeshShape::Station> stations;
        float bevel;
        const char* fault;
    } cases[] = {
        {{{0, 0, 1, 1}}, 0.05f, "at least two stations"},
        {{{0, 0, 1, 1}, {0, 0, 1, 1}}, 0.05f, "station 1 is not in front"},
        {{{0, 0, 1, 1}, {1, 0.9f, 1, 1}}, 0.05f, "station 1 is too low"},
        {{{0, 0, 1, 0.05f}, {1, 0, 1, 1}}, 0.05f, "station 0 is too narrow"},
        {{{0, 0, 1, 1}, {1, 0, 1, 1}}, 0.0f, "bevel"},
    };
    for (const auto& c : cases) {
        try {
            MeshShape::sweep(c.stations, c.bevel);
            ADD_FAILURE() << "accepted: " << c.fault;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << e.what();
        }
    }
    // Equal data builds one mesh: the renderer keeps one per key.
    const auto a = MeshShape::sweep({{0, 0, 1, 1}, {1, 0, 1, 1}}, 0.1f);
    const auto b = MeshShape::sweep({{0, 0, 1, 1}, {1, 0, 1, 1}}, 0.1f);
    const auto c = MeshShape::sweep({{0, 0, 1, 1}, {1.5f, 0, 1, 1}}, 0.1f);
    EXPECT_EQ(a->key(), b->key());
    EXPECT_NE(a->key(), c->key());
    EXPECT_NE(MeshShape::wheel(engine::RimStyle::Dished)->key(), MeshShape::wheel(engine::RimStyle::Mesh)->key());
}

TEST(MeshBuilder, LowDetailHasFewerTrianglesAndOnlyTheWheelHasMetal) {
    for (const Case& c : kCases) {
        const MeshData full = MeshBuilder::build(c.kind, MeshDetail::Full);
        const MeshData low = MeshBuilder::build(c.kind, MeshDetail::Low);
        EXPECT_LE(low.indices.size(), full.indices.size()) << c.name;
        bool metal = false, paint = false;
        for (const auto& v : full.vertices) (v.paint < 0.5f ? metal : paint) = true;
        EXPECT_TRUE(paint) << c.name;
        EXPECT_EQ(metal, isWheel(c.kind)) << c.name;
    }
    // The wheel turns about X: its tread is round in Y and Z.
    const MeshData wheel = MeshBuilder::build(MeshKind::Wheel);
    for (const auto& v : wheel.vertices) EXPECT_LE(std::hypot(v.position.y, v.position.z), 0.5f + 1e-4f);
}

} // namespace
