#include "engine/backend/render/RenderQuality.h"

namespace engine::backend {

RenderQuality RenderQuality::of(GraphicsLevel level, bool multisampleCheap) {
    const AntiAliasing smooth = multisampleCheap ? AntiAliasing::Multisample : AntiAliasing::PostProcess;
    RenderQuality q;
    switch (level) {
    case GraphicsLevel::Low:
        // Fewer pixels than the window and smaller shadow maps: below
        // the cost of a full-resolution frame.
        q.minScale = 0.5f;
        q.maxScale = 0.7f;
        q.antiAliasing = AntiAliasing::None;
        q.shadowResolution = 512;
        q.movingShadowResolution = 256;
        break;
    case GraphicsLevel::Medium:
        q.minScale = 0.5f;
        q.maxScale = 1.0f;
        q.antiAliasing = smooth;
        break;
    case GraphicsLevel::High:
        q.minScale = 0.75f;
        q.maxScale = 1.0f;
        q.antiAliasing = smooth;
        q.shadowResolution = 2048;
        q.movingShadowResolution = 1024;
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

bool multisampleIsCheap(const std::string& renderer, bool browser) {
    if (browser) return true;
    for (const char* software : {"llvmpipe", "softpipe", "SwiftShader", "Software"})
        if (renderer.find(software) != std::string::npos) return false;
    return true;
}

} // namespace engine::backend
