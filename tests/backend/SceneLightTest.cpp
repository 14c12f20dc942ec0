// The scene's light as the renderer draws it, on a real GL ES context: the
// sky's shader shows the horizon as the C++ tone map says it should; the
// light of the highest priority on a shown object wins; the renderer's
// point-light knob bounds the lamps; a contact blob darkens the ground
// under its object and nowhere else.

#include "engine/backend/SdlWindow.h"
#include "engine/backend/render/SceneRenderer.h"
#include "engine/backend/render/SceneShaders.h"

#include "engine/assets/Assets.h"
#include "engine/render/Camera.h"
#include "engine/render/ContactBlob.h"
#include "engine/render/LampLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SceneLight.h"
#include "engine/render/ToneMap.h"
#include "support/EngineFixture.h"
#include "support/ScopedEnv.h"

#include <GLES3/gl3.h>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

using engine::LightSet;
using engine::SceneLight;

class SceneLightTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Assets::clear();
        std::string error;
        ASSERT_TRUE(window.open("scene light test", kSize, kSize, false, error)) << error;
        ASSERT_TRUE(renderer.init(error)) << error;
    }
    void TearDown() override {
        EngineFixture::TearDown();
        engine::Assets::clear();
    }
    // A scene of a camera at `eye` looking at `target`, and whatever `more` adds.
    void build(glm::vec3 eye, glm::vec3 target, const std::function<void(engine::Scene&)>& more = {}) {
        load([=](engine::Scene& s) {
            auto& camera = s.create("Camera");
            camera.add<engine::Camera>();
            camera.transform().localPosition = eye;
            camera.transform().localRotation = glm::quatLookAtLH(glm::normalize(target - eye), glm::vec3(0, 1, 0));
            if (more) more(s);
        });
    }
    glm::vec3 pixel(int x, int y) {
        unsigned char p[4];
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return glm::vec3(p[0], p[1], p[2]) / 255.0f;
    }
    void draw() { renderer.render(*engine, kSize, kSize); }

    static constexpr int kSize = 64;
    testsupport::ScopedEnv driver{"SDL_VIDEODRIVER", "offscreen"};
    engine::backend::SdlWindow window;
    engine::backend::SceneRenderer renderer;
};

// Below the horizon, with nothing drawn, the sky is the horizon's colour:
// the shader's curve must give what the C++ one gives (the fog, handed to
// the shaders as shown, is worked out by the C++ one).
TEST_F(SceneLightTest, TheSkyShowsTheHorizonThroughTheSameCurveAsTheCode) {
    const glm::vec3 horizons[] = {{0.60f, 0.74f, 0.90f}, {1.0f, 0.6f, 0.36f}, {0.03f, 0.022f, 0.022f}, {3.0f, 2.0f, 0.1f}};
    for (const glm::vec3& horizon : horizons) {
        for (float exposure : {1.0f, 1.4f}) {
            LightSet light;
            light.towardSun = {0, 0.5f, -1}; // behind the camera: no glow in view
            light.horizon = horizon;
            light.clouds = 0.0f;
            light.exposure = exposure;
            build({0, 1, 0}, {0, 1, 10}, [&](engine::Scene& s) { s.create("Light").add<SceneLight>(light); });
            draw();
            const glm::vec3 want = engine::tonemap::toScreen(horizon, exposure);
            for (int x : {2, kSize / 2, kSize - 3}) {
                const glm::vec3 got = pixel(x, 4); // the bottom rows look below the horizon
                EXPECT_NEAR(got.r, want.r, 2.5f / 255) << horizon.r << " at exposure " << exposure;
                EXPECT_NEAR(got.g, want.g, 2.5f / 255);
                EXPECT_NEAR(got.b, want.b, 2.5f / 255);
            }
        }
    }
}

TEST_F(SceneLightTest, TheShownLightOfTheHighestPriorityWins) {
    LightSet low, high, hidden;
    low.exposure = 1.1f;
    high.exposure = 1.2f;
    hidden.exposure = 1.3f;
    engine::SceneObject* highObject = nullptr;
    build({0, 1, 0}, {0, 1, 10}, [&](engine::Scene& s) {
        s.create("Mode").add<SceneLight>(low, 0);
        highObject = &s.create("Level");
        highObject->add<SceneLight>(high, 1);
        auto& off = s.create("Hidden");
        off.add<SceneLight>(hidden, 5);
        off.setActive(false);
    });
    draw();
    EXPECT_EQ(renderer.light().exposure, 1.2f);
    highObject->setActive(false);
    draw();
    EXPECT_EQ(renderer.light().exposure, 1.1f);
}

TEST_F(SceneLightTest, ScenesWithoutALightKeepTheCamerasBackgroundAsTheirSky) {
    build({0, 1, 0}, {0, 1, 10});
    draw();
    EXPECT_FALSE(renderer.light().night);
    EXPECT_EQ(renderer.lampsLit(), 0);
    // The horizon shows the background lightened toward white.
    const glm::vec3 background(0.55f, 0.75f, 0.95f);
    const glm::vec3 want = glm::mix(background, glm::vec3(0.94f, 0.96f, 0.98f), 0.6f);
    const glm::vec3 got = engine::tonemap::toScreen(renderer.light().horizon, renderer.light().exposure);
    EXPECT_NEAR(got.r, want.r, 1e-3f);
    EXPECT_NEAR(got.b, want.b, 1e-3f);
}

// Five street lamps and three headlights: the knob bounds the street lamps,
// at most two headlights come on top, none at all at 0; none by day.
TEST_F(SceneLightTest, PointLightsBoundTheLampsLit) {
    struct Case {
        float lamps;
        int pointLights;
        int lit;
    };
    const Case cases[] = {{1.0f, 4, 6}, {1.0f, 2, 4}, {1.0f, 9, 6}, {1.0f, 0, 0}, {0.0f, 4, 0}};
    for (const Case& c : cases) {
        LightSet light;
        light.lamps = c.lamps;
        build({0, 5, -10}, {0, 0, 0}, [&](engine::Scene& s) {
            s.create("Light").add<SceneLight>(light);
            for (int i = 0; i < 5; ++i) {
                auto& lamp = s.create("Lamp");
                lamp.transform().localPosition = {static_cast<float>(i) * 6.0f, 5, 0};
                lamp.add<engine::LampLight>();
            }
            for (int i = 0; i < 3; ++i) {
                auto& beam = s.create("Beam");
                beam.transform().localPosition = {static_cast<float>(i), 0.7f, 2};
                beam.add<engine::LampLight>().coneDegrees = 30.0f;
            }
        });
        renderer.settings().pointLights = c.pointLights;
        draw();
        EXPECT_EQ(renderer.lampsLit(), c.lit) << "lamps " << c.lamps << ", pointLights " << c.pointLights;
    }
}

// Looking down on a matte ground in even light: the middle, under
// the blob, is darker than the rim, which keeps the ground's own shade.
TEST_F(SceneLightTest, AContactBlobDarkensTheGroundUnderItsObject) {
    for (bool withBlob : {false, true}) {
        build({0, 10, -6}, {0, 0, 0}, [&](engine::Scene& s) {
            LightSet light;
            light.towardSun = {1, 1, 0}; // no highlight seen from above
            s.create("Light").add<SceneLight>(light);
            auto matte = engine::Assets::material("ground");
            matte->shininess = 0.0f;
            s.create("Ground").add<engine::MeshRenderer>(engine::MeshKind::Plane, matte).size = {40, 1, 40};
            if (withBlob) {
                auto& car = s.create("Car");
                car.transform().localPosition = {0, 0.5f, 0};
                car.add<engine::ContactBlob>().halfSize = {1.0f, 2.0f};
            }
        });
        draw();
        const float middle = pixel(kSize / 2, kSize / 2).g;
        const float rim = pixel(3, 3).g;
        if (withBlob) EXPECT_LT(middle, rim * 0.8f);
        else EXPECT_NEAR(middle, rim, 0.02f);
    }
}

// Glass and clear-coat mirror the sky: a near-black panel seen at a
// glancing look shows the sky's colour when it reflects, and stays dark
// when it does not.
TEST_F(SceneLightTest, AReflectingMaterialMirrorsTheSky) {
    float seen[2] = {};
    for (int mirror = 0; mirror < 2; ++mirror) {
        build({-3, 1.0f, -6}, {0, 1.0f, 0}, [&](engine::Scene& s) {
            LightSet light;
            light.towardSun = {0, 1, 0.2f}; // no highlight toward the eye
            light.horizon = {0.8f, 0.8f, 0.8f};
            light.zenith = {0.8f, 0.8f, 0.8f};
            s.create("Light").add<SceneLight>(light);
            auto glass = engine::Assets::material(mirror ? "glass" : "black");
            glass->color = {0.02f, 0.02f, 0.02f, 1};
            glass->shininess = 0.0f;
            glass->reflect = mirror ? 1.0f : 0.0f;
            auto& panel = s.create("Panel");
            panel.transform().localPosition = {0, 1.0f, 0};
            panel.add<engine::MeshRenderer>(engine::MeshKind::Box, glass).size = {8, 2, 0.1f};
        });
        draw();
        seen[mirror] = pixel(kSize / 2, kSize / 2).g;
    }
    EXPECT_LT(seen[0], 0.2f);
    EXPECT_GT(seen[1], seen[0] + 0.25f);
}

} // namespace

namespace {

// Every form the renderer may pick (shadow taps or none, wet, lamps, textured) compiles and
// links here, under a name of its own: the program cache keys by name, so
// two forms under one name would load each other's binaries.
TEST_F(SceneLightTest, EveryFormOfTheLitProgramBuildsUnderItsOwnName) {
    std::set<std::string> names;
    for (const engine::backend::ProgramSource& source : engine::backend::SceneRenderer::programs()) {
        engine::backend::GlProgram program;
        std::string error;
        EXPECT_TRUE(program.build(source, error)) << error;
        EXPECT_TRUE(names.insert(source.name).second) << "two programs named " << source.name;
    }
    EXPECT_EQ(names.size(), 4u + static_cast<std::size_t>(engine::backend::shaders::kLitForms));
}

} // namespace
