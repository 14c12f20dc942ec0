#pragma once
// Two-finger pinch zoom for the camera on this object: fingers apart zoom
// in, together zoom out, by field of view (perspective) or by view size
// (orthographic).

#include "engine/core/Behaviour.h"

namespace game {

class PinchZoom : public engine::Behaviour {
public:
    float perspectiveZoomSpeed = 0.5f; // degrees of field of view per pixel
    float orthoZoomSpeed = 0.5f;       // units of view size per pixel

    PinchZoom();
    void update() override;
};

} // namespace game
