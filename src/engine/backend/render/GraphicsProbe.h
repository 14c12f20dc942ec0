#pragma once
// Picks the Graphics setting of a first start from what the device makes
// of a few frames: full-window passes of the upscale (one filtered read a
// pixel, over a noisy texture), each waited for. Costs a few frames' time,
// once. On llvmpipe one pass costs about half a frame of play, so the
// bounds below give it Medium at 1280x720 and Low at a phone's 2532x1170.

#include "engine/backend/render/RenderQuality.h"

namespace engine::backend {

class UpscalePass;

struct GraphicsProbe {
    // Into the bound framebuffer of `width` x `height`; what it draws is
    // drawn over by the frame. `passMs` gets the median pass's time.
    static GraphicsLevel run(UpscalePass& pass, int width, int height, double& passMs);
    // The level for a median pass of this many milliseconds: a device that
    // takes long over it has no room for the full-resolution view.
    static GraphicsLevel levelFor(double passMs);
    static constexpr double kHighWithin = 3.0, kMediumWithin = 25.0; // ms
};

} // namespace engine::backend
