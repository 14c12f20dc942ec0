// The sun's views: the still map's box holds the near part of the camera's
// view (or what of it can be seen above the floor) and keeps its matrix
// while the camera moves within a grid step (so the cached map stays
// valid); the moving map holds its sphere and snaps to whole texels.

#include "engine/backend/render/ShadowMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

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

// Casters gathered in a corner of the view get a map half as wide at the
// same texel size (a quarter of the memory): each footprint keeps clear of
// the map's faded rim, the box keeps to the grid, and casters spread wider
// than it would hold keep the whole box.
TEST(ShadowFit, GatheredCastersNarrowTheStillBoxAtTheSameTexelSize) {
    const CameraView view = CameraView::lookAt({3, 8, -12}, {0, 0, 6}, 16.0f / 9.0f);
    const ShadowMap::Fit whole = ShadowMap::fitView(view, 60.0f, kSun, 2048, 4.0f);
    auto footprint = [&](const std::vector<glm::vec3>& casters, float radius, glm::vec2& lo, glm::vec2& hi) {
        lo = glm::vec2(1e30f);
        hi = glm::vec2(-1e30f);
        for (glm::vec3 c : casters) {
            const glm::vec2 p(whole.sunView * glm::vec4(c, 1));
            lo = glm::min(lo, p - glm::vec2(radius));
            hi = glm::max(hi, p + glm::vec2(radius));
        }
    };
    const std::vector<glm::vec3> lot{{-6, 0.5f, 4}, {6, 0.5f, 4}, {0, 4, 10}, {-3, 0.5f, 16}};
    glm::vec2 lo, hi;
    footprint(lot, 1.0f, lo, hi);
    ShadowMap::Fit narrowed = whole;
    ASSERT_TRUE(ShadowMap::narrow(narrowed, lo, hi, 1024, 4.0f));
    EXPECT_EQ(narrowed.resolution, 1024);
    EXPECT_FLOAT_EQ(narrowed.texelWorld, whole.texelWorld);
    EXPECT_FLOAT_EQ(narrowed.boxHi.x - narrowed.boxLo.x, whole.texelWorld * 1024);
    for (float edge : {narrowed.boxLo.x, narrowed.boxLo.y}) EXPECT_FLOAT_EQ(edge, std::round(edge / 4.0f) * 4.0f);
    for (glm::vec3 c : lot) {
        // Where the shader reads the map for points round each caster: inside
        // the unfaded part (|x|, |y| <= 7/8 in clip terms), depth in range.
        for (glm::vec3 d : {glm::vec3(0.9f, 0, 0), glm::vec3(-0.9f, 0, 0), glm::vec3(0, 0, 0.9f), glm::vec3(0, 0, -0.9f)}) {
            const glm::vec3 q = lightClip(narrowed, c + d);
            EXPECT_LE(std::abs(q.x), 0.875f) << c.x << "," << c.z;
            EXPECT_LE(std::abs(q.y), 0.875f) << c.x << "," << c.z;
            EXPECT_TRUE(inside(q));
        }
        // The same depth as in the whole box: the same shadows.
        EXPECT_NEAR(lightClip(narrowed, c).z, lightClip(whole, c).z, 1e-5f);
    }

    // Casters from one side of the box to the other do not fit: it stays whole.
    lo = whole.boxLo + glm::vec2(2.0f);
    hi = whole.boxHi - glm::vec2(2.0f);
    ShadowMap::Fit kept = whole;
    EXPECT_FALSE(ShadowMap::narrow(kept, lo, hi, 1024, 4.0f));
    EXPECT_EQ(kept.lightMatrix, whole.lightMatrix);
    EXPECT_EQ(kept.resolution, 2048);
    // Nor do ones just too wide for the smaller map's unfaded middle.
    const float size = whole.texelWorld * 1024;
    lo = whole.boxLo + glm::vec2(8.0f);
    hi = lo + glm::vec2(size * 0.875f + 0.01f, 1.0f);
    EXPECT_FALSE(ShadowMap::narrow(kept, lo, hi, 1024, 4.0f));
    hi = lo + glm::vec2(size * 0.875f - 4.01f, 1.0f); // room for the grid step
    EXPECT_TRUE(ShadowMap::narrow(kept, lo, hi, 1024, 4.0f));
}

// A camera low behind the car, looking down at the ground, sees none of it
// farther than where the top of the screen meets it: the box of what is
// seen is about half as wide as the whole near view's, so a map half as
// wide has texels about as fine, and every ground point seen within the distance lies in
// the map's unfaded middle with its depth in range.
TEST(ShadowFit, TheSeenBoxHoldsTheGroundInViewClearOfTheRim) {
    const float distance = 60.0f;
    for (glm::vec3 eye : {glm::vec3(0, 3.3f, -3), glm::vec3(12, 3.3f, 7), glm::vec3(-5, 10.6f, 9)}) {
        for (glm::vec3 ahead : {glm::vec3(0, 0, 4.5f), glm::vec3(3.2f, 0, -3.2f), glm::vec3(-4.5f, 0, 0)}) {
            const float reach = eye.y > 5 ? 4.0f : 1.0f; // the higher camera looks out to the horizon
            const CameraView view = CameraView::lookAt(eye, eye + ahead * reach - glm::vec3(0, eye.y, 0), 16.0f / 9.0f);
            const ShadowMap::Fit whole = ShadowMap::fitView(view, distance, kSun, 2048, 4.0f);
            const ShadowMap::Fit seen = ShadowMap::fitSeen(view, distance, 0.0f, kSun, 1024, 4.0f);
            if (eye.y < 5) {
                EXPECT_LE(seen.boxHi.x - seen.boxLo.x, 0.55f * (whole.boxHi.x - whole.boxLo.x)) << "about half as wide";
            }
            for (float e : {seen.boxLo.x, seen.boxLo.y, seen.boxHi.x, seen.boxHi.y}) EXPECT_FLOAT_EQ(e, std::round(e / 4.0f) * 4.0f);
            // Rays through the screen down to the ground.
            const glm::mat4 toWorld = glm::inverse(view.view);
            const float t = std::tan(glm::radians(view.fieldOfView) * 0.5f);
            int hits = 0;
            for (int i = 0; i <= 16; ++i)
                for (int j = 0; j <= 16; ++j) {
                    const glm::vec3 d(toWorld * glm::vec4((i / 8.0f - 1) * t * view.aspect, (j / 8.0f - 1) * t, -1, 0));
                    if (d.y >= 0) continue;
                    const float depth = -eye.y / d.y; // d is one unit along the view's axis
                    if (depth > distance) continue;
                    const glm::vec3 q = lightClip(seen, eye + d * depth);
                    EXPECT_LE(std::abs(q.x), 0.875f + 1e-4f);
                    EXPECT_LE(std::abs(q.y), 0.875f + 1e-4f);
                    EXPECT_TRUE(inside(q));
                    // A caster 20 m up the sun's way from it still lands in the depth range.
                    EXPECT_TRUE(inside(lightClip(seen, eye + d * depth + kSun * 20.0f)));
                    ++hits;
                }
            EXPECT_GT(hits, 100);
        }
    }
    // With the floor below the whole view nothing is cut: all of the near
    // view's frustum lies in the unfaded middle.
    const CameraView level = CameraView::lookAt({0, 2, 0}, {0, 2, 10}, 16.0f / 9.0f);
    const ShadowMap::Fit all = ShadowMap::fitSeen(level, distance, -100.0f, kSun, 1024, 4.0f);
    const glm::mat4 toWorld = glm::inverse(level.view);
    const float t = std::tan(glm::radians(level.fieldOfView) * 0.5f);
    for (float z : {level.nearClip, distance})
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f}) {
                const glm::vec3 q = lightClip(all, glm::vec3(toWorld * glm::vec4(sx * z * t * level.aspect, sy * z * t, -z, 1)));
                EXPECT_LE(std::abs(q.x), 0.875f + 1e-4f);
                EXPECT_LE(std::abs(q.y), 0.875f + 1e-4f);
                EXPECT_TRUE(inside(q));
            }
}

} // namespace
