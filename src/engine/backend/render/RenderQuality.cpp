#include "engine/backend/render/RenderQuality.h"

namespace engine::backend {

RenderQuality RenderQuality::of(GraphicsLevel level, bool multisampleCheap) {
    const AntiAliasing smooth = multisampleCheap ? AntiAliasing::Multisample : AntiAliasing::None;
    RenderQuality q;
    switch (level) {
    case GraphicsLevel::Low:
        // A quarter of the window's pixels, plain colours, no shadows and
        // the low detail sooner: 0.6 of a full-resolution frame's cost on
        // llvmpipe.
        q.minScale = 0.5f;
        q.maxScale = 0.5f;
        q.antiAliasing = AntiAliasing::None;
        q.shadowResolution = 512;
        q.movingShadowResolution = 256;
        q.lowDetailPixels = 56.0f;
        q.textures = false;
        q.shadowTaps = 0;
        break;
    case GraphicsLevel::Medium:
        q.minScale = 0.5f;
        q.maxScale = 1.0f;
        q.antiAliasing = smooth;
        // The textures' fetch is nearly free on a GPU and some 40 % of a
        // frame on a software rasteriser (llvmpipe at 1280x720), where
        // Medium keeps to the plain colours.
        q.textures = multisampleCheap;
        break;
    case GraphicsLevel::High:
        q.minScale = 0.75f;
        q.maxScale = 1.0f;
        q.antiAliasing = smooth;
        q.shadowResolution = 2048;
        q.movingShadowResolution = 1024;
        // Filtering the ground's grain at a slant is nearly free on a GPU
        // and most of a frame on a software rasteriser.
        q.anisotropy = multisampleCheap ? 4.0f : 1.0f;
        break;
    }
    return q;
}

bool graphicsLevelOf(int stored, GraphicsLevel& level) {
    if (stored < 1 || stored > 3) return false;
    level = static_cast<GraphicsLevel>(stored);
    return true;
}

const char* graphicsLevelName(GraphicsLevel level) {
    switch (level) {
    case GraphicsLevel::Low: return "Low";
    case GraphicsLevel::Medium: return "Medium";
    case GraphicsLevel::High: return "High";
    }
    return "?";
}

bool multisampleIsCheap(const std::string& renderer) {
    for (const char* software : {"llvmpipe", "softpipe", "SwiftShader", "Software"})
        if (renderer.find(software) != std::string::npos) return false;
    return true;
}

} // namespace engine::backend
