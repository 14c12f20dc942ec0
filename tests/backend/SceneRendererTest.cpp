// The renderer on a real GL ES context (SDL's offscreen driver): however
// many props there are, the solid meshes take one draw; the cached shadow
// map of still casters is drawn once for a still scene and again only when
// a still caster changes or the view moves on; a moving caster never
// forces it.

#include "engine/backend/SdlWindow.h"
#include "engine/backend/render/SceneRenderer.h"

#include "engine/assets/Assets.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/core/Log.h"
#include "support/EngineFixture.h"
#include "support/ScopedEnv.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Assets;
using engine::MeshKind;
using engine::MeshRenderer;
using engine::backend::SceneRenderer;

class SceneRendererTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Assets::clear();
        std::string error;
        ASSERT_TRUE(window.open("renderer test", 320, 180, false, error)) << error;
        ASSERT_TRUE(renderer.init(error)) << error;
        load([this](engine::Scene& s) {
            auto& ground = s.create("Ground");
            ground.add<MeshRenderer>(MeshKind::Plane, Assets::material("ground")).size = {200, 1, 200};
            const MeshKind kinds[] = {MeshKind::Box, MeshKind::Cone, MeshKind::Cylinder, MeshKind::Sphere, MeshKind::Wheel};
            for (int i = 0; i < 200; ++i) {
                auto& o = s.create("Prop");
                o.transform().localPosition = {-20.0f + 2.0f * static_cast<float>(i % 20), 0.5f, 2.0f * static_cast<float>(i / 20)};
                o.add<MeshRenderer>(kinds[i % 5], Assets::material(i % 2 ? "red" : "blue"));
            }
            car = &s.create("Car");
            car->add<MeshRenderer>(MeshKind::Box, Assets::material("car"));
            camera = &s.create("Camera");
            camera->add<engine::Camera>();
            place({0, 10, -15}, {0, 0, 10});
        });
    }
    void TearDown() override {
        EngineFixture::TearDown();
        Assets::clear();
    }
    void place(glm::vec3 eye, glm::vec3 target) {
        camera->transform().localPosition = eye;
        camera->transform().localRotation = glm::quatLookAtLH(glm::normalize(target - eye), glm::vec3(0, 1, 0));
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) renderer.render(*engine, 320, 180);
    }

    testsupport::ScopedEnv driver{"SDL_VIDEODRIVER", "offscreen"};
    engine::backend::SdlWindow window;
    SceneRenderer renderer;
    engine::SceneObject* car = nullptr;
    engine::SceneObject* camera = nullptr;
};

TEST_F(SceneRendererTest, TwoHundredPropsTakeOneDraw) {
    frames(1);
    // Still shadow map, the solid meshes, the sky.
    EXPECT_EQ(renderer.drawCalls(), 3);
    frames(1);
    EXPECT_EQ(renderer.drawCalls(), 2) << "a still scene draws its shadow map once";
    EXPECT_EQ(renderer.stillShadowRedraws(), 1);
}

TEST_F(SceneRendererTest, TheStillShadowMapIsDrawnAgainOnlyWhenItMustBe) {
    frames(3);
    ASSERT_EQ(renderer.stillShadowRedraws(), 1);
    // The car drives on: it moves to the per-frame map, which draws each frame.
    for (int i = 0; i < 10; ++i) {
        car->transform().localPosition.z += 0.1f;
        frames(1);
    }
    EXPECT_EQ(renderer.stillShadowRedraws(), 2) << "once, when the car left the still map";
    EXPECT_EQ(renderer.drawCalls(), 3) << "moving map, solid meshes, sky";
    // A prop knocked over changes the still map.
    engine->activeScene().find("Prop")->transform().setLocalEulerDegrees({0, 0, 90});
    frames(1);
    EXPECT_EQ(renderer.stillShadowRedraws(), 3);
    // Only the colour of a still caster changing does not (shadows have none).
    Assets::material("red")->color = {0, 1, 0, 1};
    frames(2);
    EXPECT_EQ(renderer.stillShadowRedraws(), 3);
    // The camera moving far on does.
    place({40, 10, -15}, {40, 0, 10});
    frames(1);
    EXPECT_EQ(renderer.stillShadowRedraws(), 4);
}

// The flat program is built when the reference renderer first draws, after
// init: the props come out in their own flat colours, the background
// around them.
TEST_F(SceneRendererTest, TheReferenceRendererDrawsFlatColoursFromItsFirstFrame) {
    Assets::material("red")->color = {1, 0, 0, 1};
    Assets::material("blue")->color = {0, 0, 1, 1};
    Assets::material("ground")->color = {0, 1, 0, 1};
    renderer.settings().reference = true;
    frames(1);
    std::vector<unsigned char> pixels(320 * 180 * 4);
    glReadPixels(0, 0, 320, 180, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    int red = 0, blue = 0, ground = 0, other = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        const int r = pixels[i], g = pixels[i + 1], b = pixels[i + 2];
        if (r == 255 && g == 0 && b == 0) ++red;
        else if (r == 0 && g == 0 && b == 255) ++blue;
        else if (r == 0 && g == 255 && b == 0) ++ground;
        else ++other;
    }
    EXPECT_GT(red, 500);
    EXPECT_GT(blue, 500);
    EXPECT_GT(ground, 5000);
    EXPECT_GT(other, 0) << "the background above the horizon";
    EXPECT_EQ(renderer.stillShadowRedraws(), 0) << "the reference renderer draws no shadows";
}

// The still map keeps its size however its casters spread: props gathered
// in a corner of the view and props across the whole lot alike, each time
// with texels no coarser than a map twice as wide over the whole near view
// would have.
TEST_F(SceneRendererTest, TheStillMapKeepsItsSizeAndItsTexelsWhereverItsCastersStand) {
    const int size = renderer.settings().shadowResolution;
    auto wholeTexel = [&] {
        const auto view = engine::backend::CameraView::of(engine::backend::CameraView::pick(*engine), 320.0f / 180.0f);
        return engine::backend::ShadowMap::fitView(view, renderer.settings().shadowDistance, renderer.light().towardSun,
                                                   2 * size, 4.0f)
            .texelWorld;
    };
    frames(2);
    EXPECT_EQ(renderer.stillShadowResolution(), size);
    EXPECT_LE(renderer.stillShadowTexel(), wholeTexel() * 1.0001f);
    EXPECT_EQ(renderer.stillShadowRedraws(), 1);
    load([this](engine::Scene& s) {
        auto& ground = s.create("Ground");
        ground.add<MeshRenderer>(MeshKind::Plane, Assets::material("ground")).size = {200, 1, 200};
        for (float x : {-45.0f, 0.0f, 45.0f}) {
            auto& o = s.create("Prop");
            o.transform().localPosition = {x, 0.5f, 40.0f};
            o.add<MeshRenderer>(MeshKind::Box, Assets::material("red"));
        }
        camera = &s.create("Camera");
        camera->add<engine::Camera>();
        place({0, 10, -15}, {0, 0, 10});
    }, 1);
    frames(2);
    EXPECT_EQ(renderer.stillShadowResolution(), size);
    EXPECT_LE(renderer.stillShadowTexel(), wholeTexel() * 1.0001f);
    EXPECT_EQ(renderer.stillShadowRedraws(), 2) << "drawn once for the new scene";
}

// A camera low behind the car looking down: a tall block standing where the
// top of the screen meets the ground, the far end of what is seen, casts
// its shadow on the ground beside it (down the sun's way) from the map of
// still casters, and the ground on its other side stays lit.
TEST_F(SceneRendererTest, ACasterAtTheFarEndOfWhatIsSeenStillCasts) {
    const glm::vec3 block{0, 3, 28};
    load([&](engine::Scene& s) {
        auto& ground = s.create("Ground");
        ground.add<MeshRenderer>(MeshKind::Plane, Assets::material("ground")).size = {200, 1, 200};
        auto& o = s.create("Block");
        o.transform().localPosition = block;
        o.add<MeshRenderer>(MeshKind::Box, Assets::material("red")).size = {3, 6, 3};
        camera = &s.create("Camera");
        camera->add<engine::Camera>();
        place({0, 3.3f, 0}, {0, 0, 4.5f});
    }, 1);
    Assets::material("ground")->color = {0.8f, 0.8f, 0.8f, 1};
    frames(40); // the block counts as still after 30 frames
    ASSERT_GE(renderer.stillShadowRedraws(), 1);
    const auto view = engine::backend::CameraView::of(engine::backend::CameraView::pick(*engine), 320.0f / 180.0f);
    auto brightness = [&](glm::vec3 world) {
        const glm::vec4 clip = view.projection * view.view * glm::vec4(world, 1);
        const int x = static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * 320.0f);
        const int y = static_cast<int>((clip.y / clip.w * 0.5f + 0.5f) * 180.0f);
        EXPECT_TRUE(x >= 0 && x < 320 && y >= 0 && y < 180) << "off screen: " << world.x << "," << world.z;
        unsigned char p[4] = {};
        glReadPixels(std::clamp(x, 0, 319), std::clamp(y, 0, 179), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return p[0] + p[1] + p[2];
    };
    // The sun stands up to the right and behind: the block's shadow falls
    // to its left and away from the camera.
    const int shaded = brightness(block + glm::vec3(-2.5f, -3, 0.5f));
    const int lit = brightness(block + glm::vec3(2.5f, -3, 0.5f));
    EXPECT_LT(shaded * 10, lit * 8) << "shadowed " << shaded << ", lit " << lit;
}

} // namespace

namespace {

// Texels that differ from the one to their left along the bottom rows of
// the frame (the ground just in front of the camera: one distance, so fog
// and light are the same along a row; only a texture changes it).
int groundGrain(SceneRenderer& renderer, engine::Engine& engine) {
    renderer.render(engine, 320, 180);
    std::vector<unsigned char> pixels(320 * 20 * 4);
    glReadPixels(0, 0, 320, 20, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    int changes = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 1; x < 320; ++x) {
            const auto* p = &pixels[static_cast<std::size_t>((y * 320 + x) * 4)];
            changes += std::abs(p[0] - p[-4]) + std::abs(p[1] - p[-3]) + std::abs(p[2] - p[-2]) > 3;
        }
    return changes;
}

} // namespace

// A material that names a surface wears its texture; the renderer's
// textures setting turns them off, and a name no surface has is drawn
// plain, with one error naming the material and the texture.
TEST_F(SceneRendererTest, AMaterialWearsTheSurfaceItNamesUnlessTexturesAreOff) {
    auto ground = Assets::material("ground");
    ground->color = {0.3f, 0.3f, 0.32f, 1};
    const int plain = groundGrain(renderer, *engine);
    EXPECT_LT(plain, 200) << "an untextured ground is even along a row";

    ground->texture = "asphalt";
    const int textured = groundGrain(renderer, *engine);
    EXPECT_GT(textured, plain + 1000) << "the asphalt's grain does not show";

    renderer.settings().textures = false;
    EXPECT_LT(groundGrain(renderer, *engine), 200) << "the textures setting is off, yet the grain shows";
    renderer.settings().textures = true;

    std::vector<std::string> errors;
    engine::Log::setSink([&](engine::LogLevel level, std::string_view m) {
        if (level == engine::LogLevel::Error) errors.emplace_back(m);
    });
    ground->name = "ground";
    ground->texture = "marble";
    const int unknown = groundGrain(renderer, *engine);
    groundGrain(renderer, *engine);
    engine::Log::setSink({});
    EXPECT_LT(unknown, 200) << "an unknown surface is drawn plain";
    ASSERT_EQ(errors.size(), 1u) << "told once, not once a frame";
    EXPECT_NE(errors[0].find("\"ground\""), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("\"marble\""), std::string::npos) << errors[0];
}
