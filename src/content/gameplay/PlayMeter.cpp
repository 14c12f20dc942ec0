/*
 * Sums up driving in fractions of metres and seconds, frame by frame, and passes whole units on to
 * game::addDriving. update fills the totals and flushes on a timer; losing focus and destruction
 * flush too, so flush must cope with being called at odd moments.
 */
#include "content/gameplay/PlayMeter.h"

#include "drive/Car.h"
#include "engine/core/Guard.h"
#include "engine/core/SceneObject.h"
#include "engine/time/Time.h"
#include "game/gameplay/GameManager.h"
#include "game/record/PlayStats.h"
#include "platform/Services.h"

#include <cmath>

namespace content::gameplay {

// An exception leaving a destructor ends the program, so the last flush runs inside the guard.
PlayMeter::~PlayMeter() {
    engine::guard("PlayMeter.flush", [this] { flush(); });
}

void PlayMeter::update() {
    const double dt = engine::Time::deltaTime();
    if (dt <= 0) return;
    seconds_ += dt;
    auto* gm = game::GameManager::instance.tryGet();
    engine::SceneObject* player = gm ? gm->Player.tryGet() : nullptr;
    const auto* car = player && player->activeInHierarchy() ? player->get<drive::Car>() : nullptr;
    if (car) {
        const double kmh = car->speedKmh();
        // km/h over 3.6 is m/s: 36 km/h for 0.02 s adds 0.2 m.
        const double m = std::abs(kmh) / 3.6 * dt;
        metres_ += m;
        if (kmh < 0) reverse_ += m;
    }
    sinceFlush_ += dt;
    if (sinceFlush_ >= flushSeconds) flush();
}

void PlayMeter::onFocusChanged(bool hasFocus) {
    if (!hasFocus) flush();
}

void PlayMeter::flush() {
    sinceFlush_ = 0;
    // Without a store the totals stay as they are and are tried again at a later flush.
    if (!platform::Services::hasStore()) return;
    // Whole units go to the record; the rest waits for the next flush.
    const double m = std::floor(metres_), r = std::floor(reverse_), s = std::floor(seconds_);
    if (m <= 0 && r <= 0 && s <= 0) return;
    game::addDriving(static_cast<std::int32_t>(m), static_cast<std::int32_t>(r), static_cast<std::int32_t>(s));
    metres_ -= m;
    reverse_ -= r;
    seconds_ -= s;
}

} // namespace content::gameplay
