#pragma once
// The light of a place at an hour: the sun, the sky's colours (which also
// tint the fog near the horizon), the ambient from the sky above and the
// ground below, clouds, a wet ground and whether lamps light it. Colours
// are linear light; the sky's are as they reach the screen before tone
// mapping.

#include <glm/glm.hpp>

namespace engine {

struct LightSet {
    glm::vec3 towardSun = glm::normalize(glm::vec3(0.45f, 0.85f, -0.35f));
    glm::vec3 sunColor{1.05f, 1.0f, 0.92f}; // the sun's light on a face turned to it
    glm::vec3 zenith{0.26f, 0.47f, 0.82f};  // the sky straight up
    glm::vec3 horizon{0.72f, 0.82f, 0.92f}; // the sky at the horizon, and the far fog
    glm::vec3 skyLight{0.34f, 0.40f, 0.50f};    // ambient on a face turned up
    glm::vec3 groundLight{0.20f, 0.18f, 0.15f}; // ambient on a face turned down
    float clouds = 0.3f;   // 0 a clear sky .. 1 overcast
    float sunDisc = 1.0f;  // 0 hides the sun's disc (overcast, night)
    float wet = 0.0f;      // 0 dry .. 1 the ground glossy after rain
    float lamps = 0.0f;    // 0 lamps and headlights off .. 1 they light the ground
    float exposure = 1.0f; // before the tone map
    bool night = false;
    // Shadows softened over this many texels of the map (overcast: more).
    float shadowSoftness = 1.0f;

    friend bool operator==(const LightSet&, const LightSet&) = default;
};

} // namespace engine
