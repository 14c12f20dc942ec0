#pragma once
// A short shake of whatever camera draws the scene: the renderer adds the
// offset to the drawing camera's position, in that camera's own axes, so
// every view shakes alike and no camera's placement changes. A kick sets
// how far (metres) and how long (game seconds, so a pause holds it still);
// the shake dies away over that time. A stronger kick replaces a weaker one
// still running; a weaker one leaves it.

#include <glm/glm.hpp>

namespace engine {

class CameraShake {
public:
    static void kick(float metres, double seconds = 0.35);
    // The offset now: x right, y up, z forward in the camera's axes. Zero
    // when no shake runs or no engine runs.
    static glm::vec3 offset();
    static bool shaking();
    // How far the shake now running was kicked (0 when none): a readout.
    static float strength();
    // How many kicks have started or strengthened a shake since the program
    // began: a readout.
    static unsigned kicks();
    static void stop();
};

} // namespace engine
