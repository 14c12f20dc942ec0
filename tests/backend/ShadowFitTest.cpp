// The sun's views: the still map's box holds the near part of the camera's
// view and keeps its matrix while the camera moves within a grid step (so
// the cached map stays valid); the moving map holds its sphere and snaps to
// whole texels.

#include "engine/backend/render/ShadowMap.h"

#include <gtest/gtest.h>

namespace {

using engine::backend::CameraView;
using engine::backend::ShadowMap;

const glm::vec3 kSun = glm::normalize(glm::vec3(0.45f, 0.85f, -0.35f));

glm::vec3 lightClip(const ShadowMap::Fit& f, glm::vec3 p) { return glm::vec3(f.lightMatrix * glm::vec4(p, 1)); }

bool inside(glm::vec3 c) { return std::abs(c.x) <= 1.0001f && std::abs(c.y) <= 1.0001f && std::abs(c.z) <= 1.0001f; }

TEST(ShadowFit, TheStillBoxHoldsTheNearViewAndCastersAboveIt) {
    const CameraView view = CameraView::lookAt({3, 8, -12}, {0, 0, 6}, 16.0f / 9.0f);
    const ShadowMap::Fit f = ShadowMap::fitView(view, 40.0f, kSun, 2048, 4.0f);
    // Points on the ground in view and nearer than 40 m.
    for (glm::vec3 p : {glm::vec3(0, 0, 6), glm::vec3(-8, 0, 2), glm::vec3(8, 0, 20), glm::vec3(0, 0, 22)})
        EXPECT_TRUE(inside(lightClip(f, p))) << p.x << "," << p.z;
    // A tall caster up the sun's way still lands in the depth range.
    EXPECT_TRUE(inside(lightClip(f, glm::vec3(0, 0, 6) + kSun * 60.0f)));
    // Nearer the sun means nearer the light: smaller depth.
    EXPECT_LT(lightClip(f, {0, 10, 6}).z, lightClip(f, {0, 0, 6}).z);
    EXPECT_GT(f.texelWorld, 0.0f);
    EXPECT_LT(f.texelWorld, 0.06f) << "too coarse for crisp shadows";
}

TEST(ShadowFit, TheStillBoxHoldsWhileTheCameraMovesWithinAStep) {
    // A camera following a car at 3 m/s, 60 frames a second, for 4 m.
    const glm::vec3 eye{3, 8, -12}, target{0, 0, 6};
    auto fitAt = [&](float dx) {
        return ShadowMap::fitView(CameraView::lookAt(eye + glm::vec3(dx, 0, dx * 0.5f), target + glm::vec3(dx, 0, dx * 0.5f),
                                                     1.5f),
                                  40.0f, kSun, 2048, 4.0f);
    };
    int changes = 0;
    glm::mat4 last = fitAt(0).lightMatrix;
    for (int frame = 1; frame <= 80; ++frame) {
        const glm::mat4 m = fitAt(0.05f * static_cast<float>(frame)).lightMatrix;
        if (m != last) ++changes;
        last = m;
    }
    EXPECT_GE(changes, 1) << "the box must follow the camera";
    EXPECT_LE(changes, 10) << "the cached map would be redrawn too often";
}

TEST(ShadowFit, TheMovingSphereIsHeldAndSnappedToTexels) {
    const int resolution = 1024;
    for (glm::vec3 centre : {glm::vec3(1.37f, 0.5f, 6.21f), glm::vec3(-40.1f, 2, 13.7f)}) {
        const ShadowMap::Fit f = ShadowMap::fitSphere(centre, 3.0f, kSun, resolution);
        for (glm::vec3 d : {glm::vec3(2.9f, 0, 0), glm::vec3(0, 2.9f, 0), glm::vec3(0, 0, -2.9f)})
            EXPECT_TRUE(inside(lightClip(f, centre + d)));
        // The world origin falls on a texel corner.
        const glm::vec3 o = lightClip(f, {0, 0, 0}) * (static_cast<float>(resolution) * 0.5f);
        EXPECT_NEAR(o.x, std::round(o.x), 2e-2f);
        EXPECT_NEAR(o.y, std::round(o.y), 2e-2f);
        EXPECT_NEAR(f.texelWorld, 6.0f / resolution, 1e-6f);
    }
}

} // namespace
