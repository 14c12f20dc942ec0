/*
 * In the web build a browser timer repeatedly reads the sensors, guide lines and camera shake and
 * hands the values to two functions of the page. Start and stop share one timer handle; in other
 * builds both are empty, so callers need no condition of their own.
 */
#include "app/PlayReadout.h"

#ifdef __EMSCRIPTEN__

#include "content/gameplay/GuideLines.h"
#include "content/gameplay/ParkingSensors.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/CameraShake.h"
#include "game/gameplay/GameManager.h"

#include <algorithm>
#include <emscripten/eventloop.h>

// C linkage keeps these names unmangled, so the page's script side can supply them.
extern "C" void baypark_web_aids(float front, float rear, float beep, int guides);
extern "C" void baypark_web_shake(unsigned kicks, float strength);

namespace app {
namespace {

// Zero means that no timer is running.
long interval = 0;

void reportAids() {
    using content::gameplay::ParkingSensors;
    const game::GameManager* gm = game::GameManager::instance.tryGet();
    engine::SceneObject* car = gm ? gm->Player.tryGet() : nullptr;
    const ParkingSensors* s = car && car->activeInHierarchy() ? car->get<ParkingSensors>() : nullptr;
    // With no active car or no sensors the idle values are sent, so the page doesn't keep showing
    // the last car's readings.
    if (!s) return baypark_web_aids(99, 99, -1, 0);
    int guides = 0;
    if (const engine::SceneObject* holder = car->scene().find("GuideLines"))
        if (const auto* lines = holder->get<content::gameplay::GuideLines>()) guides = lines->showing();
    // Distances are capped at 99, the same number that stands for clear.
    baypark_web_aids(std::min(99.0f, s->nearest(ParkingSensors::front)), std::min(99.0f, s->nearest(ParkingSensors::rear)),
                     s->beeping(), guides);
}

void report(void*) {
    reportAids();
    baypark_web_shake(engine::CameraShake::kicks(), engine::CameraShake::strength());
}

} // namespace

void startPlayReadout() {
    // The test keeps a second call from starting another timer and losing the first one's handle.
    if (!interval) interval = emscripten_set_interval(report, 100, nullptr);
}

void stopPlayReadout() {
    if (interval) emscripten_clear_interval(interval);
    // Cleared so that a later start works again and a repeated stop does nothing.
    interval = 0;
}

} // namespace app

#else

namespace app {
void startPlayReadout() {}
void stopPlayReadout() {}
} // namespace app

#endif
