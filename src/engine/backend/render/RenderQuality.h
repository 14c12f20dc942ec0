#pragma once
// What the Graphics setting (Low, Medium, High) asks of the renderer, in
// one place: the bounds of the 3D view's resolution, its anti-aliasing and
// the shadow maps. Renderer options that follow the setting belong here.

#include <string>

namespace engine::backend {

enum class GraphicsLevel { Low = 1, Medium = 2, High = 3 };

enum class AntiAliasing {
    None,
    // A multisampled scene target, resolved by a blit: cheap on tile GPUs
    // and in WebGL 2, costly on a software rasteriser.
    Multisample,
    // Edges smoothed in the pass that scales the scene up to the window
    // (where multisampling is wanted but the GPU has none).
    PostProcess,
};

struct RenderQuality {
    // The 3D view is drawn at between these fractions of the window's
    // pixels (each way) and scaled up; the interface is always drawn whole.
    float minScale = 0.5f, maxScale = 1.0f;
    AntiAliasing antiAliasing = AntiAliasing::None;
    int samples = 4; // with Multisample
    int shadowResolution = 1024;      // the cached map of still casters
    int movingShadowResolution = 512; // the car's, every frame
    // Objects smaller than this on screen (pixels) draw their low detail.
    float lowDetailPixels = 28.0f;
    // The generated surface textures (off: every mesh its plain colour),
    // and their anisotropic filtering (1 none).
    bool textures = true;
    float anisotropy = 1.0f;
    // Filtered taps of the shadow maps a pixel (1, 2 or 4): more soften
    // the edges, each costs a fetch over the whole ground; 0 draws no
    // shadows at all (the contact blob still sits under the car).
    int shadowTaps = 2;

    // The options of a level. `multisampleCheap`: the GPU resolves
    // multisampling at little cost (see multisampleIsCheap); Medium and
    // High then multisample. Where it does not (a software rasteriser),
    // smoothing of either kind costs more than the frame itself (on
    // llvmpipe at 1280x720: 4 samples 2.4 times the frame, the smoothing
    // upscale 2.7 times), so nothing is smoothed there. A GPU that offers
    // no multisampling gets the smoothing upscale instead (the window
    // loop's fallback).
    static RenderQuality of(GraphicsLevel level, bool multisampleCheap);
    bool operator==(const RenderQuality&) const = default;
};

// A stored setting's number as a level: 1, 2 or 3; anything else (0, not
// chosen yet) reads as none.
bool graphicsLevelOf(int stored, GraphicsLevel& level);
const char* graphicsLevelName(GraphicsLevel level);

// True for GPUs that resolve multisampling cheaply, from the renderer's
// name: hardware; false for software rasterisers (llvmpipe, softpipe,
// SwiftShader), where each sample is work on the CPU.
bool multisampleIsCheap(const std::string& renderer);

} // namespace engine::backend
