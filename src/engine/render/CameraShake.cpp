#include "engine/render/CameraShake.h"

#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

struct Shake {
    const Clock* clock = nullptr; // a shake belongs to the running engine's clock it was kicked on
    double start = 0;
    double seconds = 0;
    float metres = 0;
};
Shake current;
unsigned kicked = 0;

// Seconds into the running shake, or a negative number when none runs.
double elapsed() {
    if (!Time::running() || current.clock != &Time::clock() || current.metres <= 0) return -1;
    const double t = Time::time() - current.start;
    return t >= 0 && t < current.seconds ? t : -1;
}

} // namespace

void CameraShake::kick(float metres, double seconds) {
    if (!Time::running() || !(metres > 0) || !(seconds > 0)) return;
    if (elapsed() >= 0) {
        // Still running: only a stronger kick takes over.
        const double left = 1.0 - elapsed() / current.seconds;
        if (metres <= current.metres * left * left) return;
    }
    current = {&Time::clock(), Time::time(), seconds, std::min(metres, 0.5f)};
    ++kicked;
}

glm::vec3 CameraShake::offset() {
    const double t = elapsed();
    if (t < 0) return glm::vec3(0.0f);
    const double fade = 1.0 - t / current.seconds;
    const double a = current.metres * fade * fade;
    // Incommensurate frequencies, so the shake does not read as a wobble.
    return glm::vec3(static_cast<float>(a * std::sin(t * 71.0)), static_cast<float>(a * 0.8 * std::sin(t * 53.0 + 1.3)),
                     static_cast<float>(a * 0.3 * std::sin(t * 37.0 + 2.1)));
}

bool CameraShake::shaking() { return elapsed() >= 0; }

float CameraShake::strength() { return elapsed() >= 0 ? current.metres : 0.0f; }

unsigned CameraShake::kicks() { return kicked; }

void CameraShake::stop() { current = {}; }

} // namespace engine
