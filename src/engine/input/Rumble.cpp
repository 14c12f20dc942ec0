/*
 * Forwards each rumble to one shared sink, dropping it when no sink is set or the duration is zero
 * or negative.
 */
#include "engine/input/Rumble.h"

#include <algorithm>

namespace engine {
namespace {

Rumble::Sink& sink() {
    static Rumble::Sink s;
    return s;
}

} // namespace

void Rumble::play(float strength, double seconds) {
    if (!sink() || seconds <= 0) return;
    sink()(std::clamp(strength, 0.0f, 1.0f), seconds);
}

void Rumble::setSink(Sink s) { sink() = std::move(s); }

} // namespace engine
