/*
 * On the web build a repeating browser timer polls the game and hands the readings to a function
 * the page supplies; other builds get empty start and stop calls. Each tick finds the manager, car
 * and guide lines afresh, so no pointer outlives a scene change. The timer handle is the only
 * state kept.
 */
#include "app/AidsReadout.h"

#ifdef __EMSCRIPTEN__

#include "content/gameplay/GuideLines.h"
#include "content/gameplay/ParkingSensors.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/gameplay/GameManager.h"

#include <algorithm>
#include <emscripten/eventloop.h>

extern "C" void baypark_web_aids(float front, float rear, float beep, int guides);

namespace app {
namespace {

long interval = 0;

void report(void*) {
    using content::gameplay::ParkingSensors;
    const game::GameManager* gm = game::GameManager::instance.tryGet();
    engine::SceneObject* car = gm ? gm->Player.tryGet() : nullptr;
    const ParkingSensors* s = car && car->activeInHierarchy() ? car->get<ParkingSensors>() : nullptr;
    // No car in play reads the same as a clear, silent one, so stale readings don't linger on the
    // page.
    if (!s) return baypark_web_aids(99, 99, -1, 0);
    int guides = 0;
    if (const engine::SceneObject* holder = car->scene().find("GuideLines"))
        if (const auto* lines = holder->get<content::gameplay::GuideLines>()) guides = lines->showing();
    baypark_web_aids(std::min(99.0f, s->nearest(ParkingSensors::front)), std::min(99.0f, s->nearest(ParkingSensors::rear)),
                     s->beeping(), guides);
}

} // namespace

void startAidsReadout() {
    // Zero means no timer is running, so a repeated start adds no second one.
    if (!interval) interval = emscripten_set_interval(report, 100, nullptr);
}

void stopAidsReadout() {
    if (interval) emscripten_clear_interval(interval);
    interval = 0;
}

} // namespace app

#else

namespace app {
void startAidsReadout() {}
void stopAidsReadout() {}
} // namespace app

#endif
