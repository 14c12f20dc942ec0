/*
 * Holds the input scheme and pointers to the game's flags in one shared struct. The flags are read
 * through the pointers at each apply, not copied, so they must stay alive while registered.
 */
#include "platform/VehicleController.h"

namespace platform {
namespace {
struct Globals {
    VehicleController::Scheme scheme = VehicleController::Scheme::TouchButtons;
    const bool* touchButtons = nullptr;
    const bool* steeringWheel = nullptr;
    const bool* tilt = nullptr;
};
Globals& globals() {
    static Globals g;
    return g;
}
} // namespace

VehicleController::Scheme VehicleController::scheme() { return globals().scheme; }
void VehicleController::setScheme(Scheme scheme) { globals().scheme = scheme; }

void VehicleController::setSchemeFlags(const bool* touchButtons, const bool* steeringWheel, const bool* tilt) {
    globals().touchButtons = touchButtons;
    globals().steeringWheel = steeringWheel;
    globals().tilt = tilt;
}

void VehicleController::applySchemeFlags() {
    Globals& g = globals();
    // Separate ifs let a later flag overwrite an earlier one: touch buttons and tilt both true end
    // as Tilt.
    if (g.touchButtons && *g.touchButtons) g.scheme = Scheme::TouchButtons;
    if (g.steeringWheel && *g.steeringWheel) g.scheme = Scheme::SteeringWheel;
    if (g.tilt && *g.tilt) g.scheme = Scheme::Tilt;
}

// Also drops the flag pointers, so a later apply changes nothing until flags are registered again.
void VehicleController::resetGlobals() { globals() = Globals{}; }

} // namespace platform
