// What a frame draws, gathered from the scene, and how it is merged into
// few draws: hidden and switched-off renderers drop out, see-through ones
// are ordered far to near, shared materials are read live, moving casters
// are told from still ones, and a merged batch is rebuilt only on change.

#include "engine/backend/render/CameraView.h"
#include "engine/backend/render/MeshBatch.h"
#include "engine/backend/render/MeshBuilder.h"
#include "engine/backend/render/RenderList.h"

#include "engine/anim/ParticleEffect.h"
#include "engine/assets/Assets.h"
#include "engine/render/MeshRenderer.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

using engine::Assets;
using engine::Color;
using engine::MeshKind;
using engine::MeshRenderer;
using namespace engine::backend;

// Runs small scenes through a RenderList and hand-made instances through a MeshBatch, and checks
// the data meant for drawing. A list test fills its scene inside load(), changes objects or
// materials afterwards, then calls collect() and reads the list, so a change shows only after the
// next collect(). The fixture's view and list last for one test, while named materials live in
// Assets and are cleared around it. The MeshBatch tests need no engine: they add instances made by
// at(), call build() and compare the vertices and indices with the source meshes.
class RenderListTest : public testsupport::EngineFixture {
protected:
    // The base class sets up first, then the assets are emptied, so a material name starts with
    // default values whatever an earlier test did to it.
    void SetUp() override {
        EngineFixture::SetUp();
        Assets::clear();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        Assets::clear();
    }
    // Looks the material up by name, so two calls with one name share one material and a later
    // change to it reaches both renderers. The returned reference lets a test go on to set size,
    // offset or castsShadow.
    MeshRenderer& add(engine::Scene& s, const char* name, MeshKind kind, const char* material, glm::vec3 at,
                      engine::SceneObject* parent = nullptr) {
        auto& o = s.create(name, parent);
        o.transform().localPosition = at;
        return o.add<MeshRenderer>(kind, Assets::material(material));
    }
    std::size_t opaqueCount() const {
        std::size_t n = 0;
        for (const auto& k : list.opaque) n += k.size();
        return n;
    }
    // The eye stands at z = -10 looking toward the origin, so a larger z is farther away; the
    // ordering test relies on this.
    CameraView view = CameraView::lookAt({0, 5, -10}, {0, 0, 0}, 16.0f / 9.0f);
    RenderList list;
};

// Five renderers go in and two come out: Shown, and NoMaterial with its fallback colour. The other
// three each drop out for a different reason.
TEST_F(RenderListTest, OnlyShownEnabledRenderersWithAColourAreDrawn) {
    MeshRenderer *shown = nullptr, *disabled = nullptr, *underHidden = nullptr, *clear = nullptr, *noMaterial = nullptr;
    load([&](engine::Scene& s) {
        shown = &add(s, "Shown", MeshKind::Box, "a", {});
        disabled = &add(s, "Disabled", MeshKind::Box, "a", {});
        auto& parent = s.create("HiddenParent");
        underHidden = &add(s, "Child", MeshKind::Sphere, "a", {}, &parent);
        clear = &add(s, "Clear", MeshKind::Cone, "clear", {});
        noMaterial = &add(s, "NoMaterial", MeshKind::Cylinder, "a", {});
    });
    disabled->setEnabled(false);
    // Only the parent is switched off; the child's own flag is untouched, so this covers hiding
    // passed down the hierarchy.
    underHidden->object().parent()->setActive(false);
    Assets::material("clear")->color.a = 0;
    noMaterial->material.reset(); // drawn in a plain grey
    list.collect(*engine, view);
    EXPECT_EQ(opaqueCount(), 2u);
    EXPECT_EQ(list.opaque[static_cast<std::size_t>(MeshKind::Box)].size(), 1u);
    // An ASSERT, because the next line indexes the array and must not run when it is empty.
    ASSERT_EQ(list.opaque[static_cast<std::size_t>(MeshKind::Cylinder)].size(), 1u);
    const MeshInstance& grey = list.opaque[static_cast<std::size_t>(MeshKind::Cylinder)].casters[0];
    EXPECT_EQ(grey.color, glm::vec4(0.6f, 0.6f, 0.6f, 1.0f));
}

TEST_F(RenderListTest, InstancesCarryTransformSizeOffsetAndTheLiveMaterial) {
    MeshRenderer* r = nullptr;
    load([&](engine::Scene& s) {
        auto& parent = s.create("Parent");
        parent.transform().localPosition = {10, 0, 0};
        r = &add(s, "Box", MeshKind::Box, "paint", {0, 1, 0}, &parent);
        r->size = {2, 4, 6};
        r->offset = {0, 0, 3};
    });
    Assets::material("paint")->shininess = 0.5f;
    list.collect(*engine, view);
    const MeshInstance& m = list.opaque[0].casters.at(0);
    // Parent, local position and offset add up: (10,0,0) + (0,1,0) + (0,0,3) = (10,1,3).
    EXPECT_EQ(m.centre(), glm::vec3(10, 1, 3));
    // The unit box's corner at 0.5 is scaled by size (2,4,6) to (1,2,3), then moved by the centre
    // (10,1,3) to (11,3,6).
    EXPECT_EQ(glm::vec3(m.model * glm::vec4(0.5f, 0.5f, 0.5f, 1)), glm::vec3(11, 3, 6));
    // The radius is half the box's diagonal, 0.5 * sqrt(56), about 3.74, so the sphere reaches the
    // corners.
    EXPECT_NEAR(m.radius, 0.5f * std::sqrt(4.0f + 16.0f + 36.0f), 1e-5f);
    EXPECT_FLOAT_EQ(m.shininess, 0.5f);
    // One material, shared by pointer: a colour change shows on the next frame.
    Assets::material("paint")->color = Color{0.1f, 0.2f, 0.3f, 1};
    Assets::material("paint")->unlit = true;
    list.collect(*engine, view);
    // Indexed afresh instead of through m, which refers to an element gathered by the earlier
    // collect().
    EXPECT_EQ(list.opaque[0].casters.at(0).color, glm::vec4(0.1f, 0.2f, 0.3f, 1));
    EXPECT_FLOAT_EQ(list.opaque[0].casters.at(0).unlit, 1.0f);
}

// Ground leaves castsShadow alone and still lands in others, as its kind is Plane; Ghost gets
// there by its flag. The glass objects count as neither casters nor opaque.
TEST_F(RenderListTest, PlanesAndNonCastersCastNoShadowAndSeeThroughGoesFarToNear) {
    load([&](engine::Scene& s) {
        add(s, "Ground", MeshKind::Plane, "ground", {});
        add(s, "Ghost", MeshKind::Box, "ghost", {0, 0, 0}).castsShadow = false;
        // Created as near, far, middle, so neither creation order nor its reverse passes for
        // sorted. From the eye they are about 7, 30 and 16 units away.
        add(s, "Near", MeshKind::Box, "glass", {0, 0, -5});
        add(s, "Far", MeshKind::Sphere, "glass", {0, 0, 20});
        add(s, "Middle", MeshKind::Box, "glass", {0, 0, 5});
    });
    Assets::material("glass")->color.a = 0.5f;
    list.collect(*engine, view);
    EXPECT_EQ(list.casterCount(), 0u);
    EXPECT_EQ(list.opaque[static_cast<std::size_t>(MeshKind::Plane)].others.size(), 1u);
    EXPECT_EQ(list.opaque[0].others.size(), 1u);
    ASSERT_EQ(list.transparent.size(), 3u);
    EXPECT_EQ(list.transparent[0].kind, MeshKind::Sphere);
    EXPECT_GT(list.transparent[0].distance, list.transparent[1].distance);
    EXPECT_GT(list.transparent[1].distance, list.transparent[2].distance);
}

TEST_F(RenderListTest, ARendererThatMovesIsMovingUntilItHasStoodStill) {
    MeshRenderer* car = nullptr;
    load([&](engine::Scene& s) { car = &add(s, "Car", MeshKind::Box, "car", {}); });
    // Each call collects once and so counts as one frame; an extra call would shift the count
    // below.
    auto still = [&] {
        list.collect(*engine, view);
        return list.opaque[0].casters.at(0).still > 0.5f;
    };
    EXPECT_TRUE(still()) << "new renderers count as still";
    car->object().transform().localPosition.x += 1;
    EXPECT_FALSE(still());
    // Starts at 1 because the frame that saw the move is already checked. Were kStillFrames 3, two
    // more frames would be moving and the third unchanged one still.
    for (int i = 1; i < RenderList::kStillFrames; ++i) ASSERT_FALSE(still()) << "frame " << i;
    EXPECT_TRUE(still());
}

TEST_F(RenderListTest, LiveParticlesBecomeFadingBillboards) {
    engine::ParticleEffect* fx = nullptr;
    load([&](engine::Scene& s) {
        auto& o = s.create("Confetti");
        o.transform().localPosition = {1, 2, 3};
        fx = &o.add<engine::ParticleEffect>();
        fx->burst = 12;
        fx->lifetime = 1.0f;
    });
    fx->play();
    // Collected before any tick, so the whole burst still sits at the object's position with full
    // alpha.
    list.collect(*engine, view);
    ASSERT_EQ(list.particles.size(), 12u);
    EXPECT_EQ(glm::vec3(list.particles[0].positionSize), glm::vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(list.particles[0].color.a, 1.0f);
    fx->tick(0.68, 0.68); // past 70% of the shortest life: fading
    list.collect(*engine, view);
    // Starting at full alpha makes an empty list fail the first check below instead of passing
    // unnoticed.
    float lowest = 1;
    for (const auto& p : list.particles) lowest = std::min(lowest, p.color.a);
    EXPECT_LT(lowest, 1.0f);
    EXPECT_GT(lowest, 0.0f);
}

// Makes an instance that is only moved, never turned or scaled, which is why an identity normal
// matrix fits. Fields not set here are zero.
MeshInstance at(glm::vec3 p, glm::vec4 color) {
    MeshInstance m{};
    m.model = glm::translate(glm::mat4(1.0f), p);
    m.normal = glm::mat3(1.0f);
    m.color = color;
    m.radius = 1;
    m.still = 1;
    return m;
}

TEST(MeshBatch, MergesInstancesInWorldSpaceAndRebuildsOnlyOnChange) {
    const MeshData box = MeshBuilder::build(MeshKind::Box);
    const MeshData wheel = MeshBuilder::build(MeshKind::Wheel);
    MeshBatch batch(MeshBatch::Layout::Lit);
    batch.add(box, at({10, 0, 0}, {1, 0, 0, 1}));
    batch.add(wheel, at({0, 0, 5}, {0, 0, 1, 1}));
    ASSERT_TRUE(batch.build());
    const auto& v = batch.litVertices();
    const std::size_t count = box.vertices.size() + wheel.vertices.size();
    ASSERT_EQ(v.size(), count);
    // Vertices come out already moved into world space, so one draw can hold meshes that stand in
    // different places.
    EXPECT_EQ(glm::vec3(v[0].positionLook), box.vertices[0].position + glm::vec3(10, 0, 0));
    // The second mesh's indices point past the first mesh's vertices.
    const auto& idx = batch.indices();
    ASSERT_EQ(idx.size(), box.indices.size() + wheel.indices.size());
    EXPECT_EQ(idx[box.indices.size()], wheel.indices[0] + box.vertices.size());
    // Tyre vertices take the material, rim vertices the fixed metal.
    bool tyre = false, rim = false;
    // The wheel was added second, so its vertices begin where the box's end. Its blue material has
    // no red or green, so the two tests cannot match the same vertex.
    for (std::size_t i = box.vertices.size(); i < v.size(); ++i) {
        if (v[i].color == glm::vec4(0, 0, 1, 1)) tyre = true;
        if (v[i].color.r > 0.7f && v[i].color.g > 0.7f) rim = true;
    }
    EXPECT_TRUE(tyre);
    EXPECT_TRUE(rim);

    // The same instances again: nothing to do.
    batch.clear();
    batch.add(box, at({10, 0, 0}, {1, 0, 0, 1}));
    batch.add(wheel, at({0, 0, 5}, {0, 0, 1, 1}));
    // False means the earlier result still stands: clear() starts a new gathering but must not
    // forget what was last built, or there would be nothing to compare with.
    EXPECT_FALSE(batch.build());
    // A new colour (a shared material changed) rebuilds.
    batch.clear();
    batch.add(box, at({10, 0, 0}, {0, 1, 0, 1}));
    batch.add(wheel, at({0, 0, 5}, {0, 0, 1, 1}));
    EXPECT_TRUE(batch.build());
    EXPECT_EQ(batch.litVertices()[0].color, glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(batch.litVertices().size(), count);
}

// The batch is handed over in pieces of a thousand-odd vertices: a batch
// many pieces long comes out whole, each instance's vertices where its
// indices point, in both layouts.
TEST(MeshBatch, ABatchOfManyPiecesComesOutWhole) {
    const MeshData box = MeshBuilder::build(MeshKind::Box);
    for (auto layout : {MeshBatch::Layout::Lit, MeshBatch::Layout::PositionOnly}) {
        MeshBatch batch(layout);
        const int boxes = 300;
        // Boxes one unit wide stand three apart, so an index that strays into a neighbour's
        // vertices gives a different position.
        for (int i = 0; i < boxes; ++i) batch.add(box, at({static_cast<float>(i) * 3.0f, 0, 0}, {1, 0, 0, 1}));
        ASSERT_TRUE(batch.build());
        const auto lit = batch.litVertices();
        const auto positions = batch.positions();
        const auto idx = batch.indices();
        const std::size_t vertices = box.vertices.size() * boxes;
        // Guards the test itself: with fewer vertices the batch might not span several pieces.
        ASSERT_GT(vertices, 4000u);
        // Each layout fills its own array, so only the one in use is measured.
        ASSERT_EQ(layout == MeshBatch::Layout::Lit ? lit.size() : positions.size(), vertices);
        ASSERT_EQ(idx.size(), box.indices.size() * boxes);
        EXPECT_EQ(batch.indexCount(), idx.size());
        for (std::size_t k = 0; k < idx.size(); ++k) {
            // Instances keep the order they were added in, each with a full run of indices. With
            // 36 indices to a box, k = 40 would be index 4 of instance 1, expected 3 units along
            // x.
            const std::size_t instance = k / box.indices.size();
            const glm::vec3 want = box.vertices[box.indices[k % box.indices.size()]].position +
                                   glm::vec3(static_cast<float>(instance) * 3.0f, 0, 0);
            const glm::vec3 got = layout == MeshBatch::Layout::Lit ? glm::vec3(lit[idx[k]].positionLook) : positions[idx[k]];
            ASSERT_EQ(got, want) << "index " << k;
        }
    }
}

} // namespace
