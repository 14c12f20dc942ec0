/*
 * Hands the engine's real time to onTick each tick, if set.
 */
#include "sdk/ads/HouseAdPump.h"

#include "engine/loop/Engine.h"
#include "engine/time/Clock.h"

namespace sdk {

void HouseAdPump::tick(double, double) {
    if (onTick) onTick(engine::Engine::current().clock().realNs());
}

} // namespace sdk
