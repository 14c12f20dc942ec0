#include "engine/backend/render/ShadowMap.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

namespace engine::backend {

ShadowMap::~ShadowMap() { release(); }

void ShadowMap::release() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (texture_) glDeleteTextures(1, &texture_);
    framebuffer_ = texture_ = 0;
    resolution_ = 0;
}

bool ShadowMap::init(int resolution, std::string& error) {
    release();
    resolution_ = resolution;
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH_COMPONENT16, resolution, resolution);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        char code[16];
        std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(status));
        error = std::string("shadow map framebuffer incomplete (status ") + code + ")";
        release();
        return false;
    }
    return true;
}

void ShadowMap::begin() {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, resolution_, resolution_);
    glClear(GL_DEPTH_BUFFER_BIT);
}

namespace {

glm::mat4 sunView(glm::vec3 towardSun) {
    const glm::vec3 sun = glm::normalize(towardSun);
    const glm::vec3 up = std::abs(sun.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    return glm::lookAt(sun, glm::vec3(0.0f), up); // looking down the sun's rays
}

// The view's frustum cut at `distance`: its eight corners in the world,
// near ones first.
std::array<glm::vec3, 8> frustumCorners(const CameraView& view, float distance) {
    const float farZ = std::min(view.farClip, std::max(distance, view.nearClip + 1.0f));
    const glm::mat4 toWorld = glm::inverse(view.view);
    std::array<glm::vec3, 8> corners;
    int i = 0;
    for (float z : {view.nearClip, farZ}) {
        const float top = view.orthographic ? view.orthographicSize : z * view.tanTop;
        const float bottom = view.orthographic ? view.orthographicSize : z * view.tanBottom;
        const float hw = 0.5f * (top + bottom) * view.aspect;
        for (float sx : {-1.0f, 1.0f})
            for (float y : {-bottom, top}) corners[i++] = glm::vec3(toWorld * glm::vec4(sx * hw, y, -z, 1.0f));
    }
    return corners;
}

// A square on the `step` grid round `lo`..`hi` (the sun's view), with the
// depth range that holds casters up the sun's way.
ShadowMap::Fit squareFit(const glm::mat4& light, glm::vec3 lo, glm::vec3 hi, int resolution, float step) {
    // A square on the grid keeps texels square and the box steady.
    lo = glm::floor(lo / step) * step;
    hi = glm::ceil(hi / step) * step;
    const float size = std::max(hi.x - lo.x, hi.y - lo.y);
    const glm::vec2 centre = (glm::vec2(lo) + glm::vec2(hi)) * 0.5f;
    const glm::vec2 half(size * 0.5f);
    const glm::vec2 a = glm::floor((centre - half) / step) * step;
    const glm::vec2 b = a + glm::vec2(std::ceil(size / step) * step);
    // Light space looks down -Z: casters up the sun's way lie at larger z.
    ShadowMap::Fit f;
    f.sunView = light;
    f.boxLo = a;
    f.boxHi = b;
    f.zNear = -(hi.z + 80.0f);
    f.zFar = -(lo.z - 10.0f);
    f.lightMatrix = glm::ortho(a.x, b.x, a.y, b.y, f.zNear, f.zFar) * light;
    f.texelWorld = (b.x - a.x) / static_cast<float>(resolution);
    f.resolution = resolution;
    return f;
}

} // namespace

ShadowMap::Fit ShadowMap::fitView(const CameraView& view, float distance, glm::vec3 towardSun, int resolution, float step) {
    const glm::mat4 light = sunView(towardSun);
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (const glm::vec3& c : frustumCorners(view, distance)) {
        const glm::vec3 p(light * glm::vec4(c, 1.0f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return squareFit(light, lo, hi, resolution, step);
}

ShadowMap::Fit ShadowMap::fitSeen(const CameraView& view, float distance, float floor, glm::vec3 towardSun,
                                  int resolution, float step) {
    const std::array<glm::vec3, 8> c = frustumCorners(view, distance);
    // The frustum cut by the floor's plane: the corners above it and where
    // its edges cross it.
    std::vector<glm::vec3> kept;
    kept.reserve(20);
    for (const glm::vec3& p : c)
        if (p.y >= floor) kept.push_back(p);
    static constexpr int kEdges[12][2] = {{0, 1}, {2, 3}, {0, 2}, {1, 3}, {4, 5}, {6, 7},
                                          {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (const auto& e : kEdges) {
        const glm::vec3 a = c[e[0]], b = c[e[1]];
        if ((a.y < floor) != (b.y < floor)) kept.push_back(glm::mix(a, b, (floor - a.y) / (b.y - a.y)));
    }
    if (kept.empty()) return fitView(view, distance, towardSun, resolution, step); // all below: nothing to see
    const glm::mat4 light = sunView(towardSun);
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (const glm::vec3& p : kept) {
        const glm::vec3 q(light * glm::vec4(p, 1.0f));
        lo = glm::min(lo, q);
        hi = glm::max(hi, q);
    }
    // The lit shader fades a map out over its outer sixteenth each side:
    // what is seen keeps to the middle seven eighths of a square on the grid.
    const float extent = std::max(hi.x - lo.x, hi.y - lo.y);
    float size = std::max(step, std::ceil(extent * 8.0f / 7.0f / step) * step);
    glm::vec2 a;
    for (;;) {
        const float rim = size / 16.0f;
        a = glm::floor((glm::vec2(lo) - glm::vec2(rim)) / step) * step;
        if (hi.x <= a.x + size - rim && hi.y <= a.y + size - rim) break;
        size += step;
    }
    Fit f;
    f.sunView = light;
    f.boxLo = a;
    f.boxHi = a + glm::vec2(size);
    f.zNear = -(std::ceil(hi.z / step) * step + 80.0f);
    f.zFar = -(std::floor(lo.z / step) * step - 10.0f);
    f.lightMatrix = glm::ortho(a.x, a.x + size, a.y, a.y + size, f.zNear, f.zFar) * light;
    f.texelWorld = size / static_cast<float>(resolution);
    f.resolution = resolution;
    return f;
}

bool ShadowMap::narrow(Fit& view, glm::vec2 lo, glm::vec2 hi, int resolution, float step) {
    if (resolution <= 0 || resolution >= view.resolution || !(lo.x <= hi.x && lo.y <= hi.y)) return false;
    const float size = view.texelWorld * static_cast<float>(resolution);
    // The lit shader fades a map out over its outer sixteenth each side:
    // the footprints keep clear of it.
    const float rim = size / 16.0f;
    glm::vec2 a;
    for (int axis = 0; axis < 2; ++axis) {
        // Low edge on the grid at or below the footprint's rim, and the
        // footprint's far side must still clear the rim on the other side.
        a[axis] = std::floor((lo[axis] - rim) / step) * step;
        if (hi[axis] > a[axis] + size - rim) return false;
    }
    view.boxLo = a;
    view.boxHi = a + glm::vec2(size);
    view.lightMatrix = glm::ortho(a.x, a.x + size, a.y, a.y + size, view.zNear, view.zFar) * view.sunView;
    view.resolution = resolution;
    return true;
}

ShadowMap::Fit ShadowMap::fitSphere(glm::vec3 centre, float radius, glm::vec3 towardSun, int resolution) {
    radius = std::max(radius, 0.5f);
    const glm::vec3 sun = glm::normalize(towardSun);
    const glm::vec3 up = std::abs(sun.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const float back = radius + 80.0f; // casters up the sun's way still reach the sphere
    const glm::mat4 lightView = glm::lookAt(centre + sun * back, centre, up);
    glm::mat4 projection = glm::ortho(-radius, radius, -radius, radius, 0.1f, back + radius + 20.0f);

    // Snap the world origin to the texel grid.
    const float half = static_cast<float>(resolution) * 0.5f;
    const glm::vec4 origin = projection * lightView * glm::vec4(0, 0, 0, 1);
    const glm::vec2 texel = glm::vec2(origin) * half;
    const glm::vec2 snap = (glm::round(texel) - texel) / half;
    projection[3][0] += snap.x;
    projection[3][1] += snap.y;

    Fit f;
    f.lightMatrix = projection * lightView;
    f.texelWorld = 2.0f * radius / static_cast<float>(resolution);
    f.resolution = resolution;
    return f;
}

} // namespace engine::backend
