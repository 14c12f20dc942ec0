#include "engine/backend/render/GraphicsProbe.h"

#include "engine/backend/render/UpscalePass.h"

#include <GLES3/gl3.h>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <vector>

namespace engine::backend {

GraphicsLevel GraphicsProbe::levelFor(double passMs) {
    if (passMs <= kHighWithin) return GraphicsLevel::High;
    if (passMs <= kMediumWithin) return GraphicsLevel::Medium;
    return GraphicsLevel::Low;
}

GraphicsLevel GraphicsProbe::run(UpscalePass& pass, int width, int height, double& passMs) {
    constexpr int kSide = 128;
    std::vector<std::uint8_t> noise(static_cast<std::size_t>(kSide * kSide * 4));
    std::uint32_t x = 2463534242u; // xorshift: the same texture on every device
    for (auto& b : noise) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = static_cast<std::uint8_t>(x >> 24);
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSide, kSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, noise.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D, 0);

    // Reading a pixel back waits for the pass to be done: a browser's
    // glFinish returns at once, its work queued for the GPU's process.
    auto wait = [] {
        std::uint8_t pixel[4];
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    };
    // The first pass builds the driver's pipeline: not counted.
    constexpr int kPasses = 6;
    std::array<double, kPasses - 1> ms{};
    wait();
    for (int i = 0; i < kPasses; ++i) {
        const auto start = std::chrono::steady_clock::now();
        pass.draw(texture, kSide, kSide, width, height, {0, 0, width, height}, false);
        wait();
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        if (i > 0) ms[static_cast<std::size_t>(i - 1)] = took.count();
    }
    glDeleteTextures(1, &texture);
    std::sort(ms.begin(), ms.end());
    passMs = ms[ms.size() / 2];
    return levelFor(passMs);
}

} // namespace engine::backend
