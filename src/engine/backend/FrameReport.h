#pragma once
// What one window frame cost, pass by pass (the render benchmark mode,
// `baypark --render-stats`): draw calls and triangles as submitted, and
// from GL query objects where the driver has them, fragment-shader
// invocations (a desktop GL context with pipeline statistics) and GPU time.

#include <array>
#include <cstdint>

namespace engine::backend {

enum class Pass { Shadow, Sky, Opaque, Transparent, Particles, Interface };
inline constexpr std::size_t kPassCount = 6;
inline constexpr const char* kPassNames[kPassCount] = {"shadow", "sky", "opaque", "transparent", "particles", "interface"};

struct PassCounts {
    int drawCalls = 0;
    std::int64_t triangles = 0;
    std::int64_t fragments = -1; // -1: not counted by this driver
    double gpuMs = -1;           // -1: not timed by this driver
};

struct FrameReport {
    int frame = 0;
    bool drawn = false;          // false: nothing changed, the last frame stayed
    std::int64_t drawnPixels = 0; // of the window, redrawn this frame
    std::array<PassCounts, kPassCount> passes{};
    float sceneScale = 1.0f;      // of the window's pixels, each way, the 3D view was drawn at
};

} // namespace engine::backend
