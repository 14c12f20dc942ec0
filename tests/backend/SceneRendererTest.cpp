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
#include "support/EngineFixture.h"
#include "support/ScopedEnv.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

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

} // namespace
