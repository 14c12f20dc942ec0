/*
 * Reports the camera shake counters to the page from a browser timer, whose id doubles as the
 * running flag.
 */
#include "engine/backend/web/ShakeReadout.h"

#include "engine/render/CameraShake.h"

#include <emscripten/eventloop.h>

extern "C" void baypark_web_shake(unsigned kicks, float strength);

namespace engine::backend {
namespace {

long interval = 0;

void report(void*) { baypark_web_shake(CameraShake::kicks(), CameraShake::strength()); }

} // namespace

void startShakeReadout() {
    // A second start keeps the existing timer, so reports never double up.
    if (!interval) interval = emscripten_set_interval(report, 100, nullptr);
}

void stopShakeReadout() {
    if (interval) emscripten_clear_interval(interval);
    interval = 0;
}

} // namespace engine::backend
