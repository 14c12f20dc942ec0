#pragma once
// The keyboard's way into the other gear: Down (or S) held in D brakes the
// car (the drive set's brake answers it) and, once the car stands, shifts
// the gear slider on its object to R (the car is the gameplay
// controller's Player), through the slider's own value
// change as dragging it would; Up (or W) held in R does the same into D.
// Only while the slider is usable and a touch on it would reach it, as for
// the pad's shift.

#include "engine/core/Behaviour.h"

namespace content::gameplay {

class KeyGearShift : public engine::Behaviour {
public:
    // How long the car must stand with the key held, in seconds of game time.
    static constexpr double standFor = 0.2;
    // Slower than this along its nose, m/s, counts as standing.
    static constexpr float standing = 0.15f;

    void update() override;

private:
    double stood_ = 0;
};

} // namespace content::gameplay
