#pragma once
// Shows an on-screen control only while its driver-input scheme is in use:
// elsewhere it is see-through and lets touches pass to what lies below.
// It leaves the object shown and its image's switch alone, which the
// tutorial demos own.

#include "engine/core/Behaviour.h"
#include "platform/VehicleController.h"

namespace content::gameplay {

class SchemeOnly : public engine::Behaviour {
public:
    explicit SchemeOnly(platform::VehicleController::Scheme scheme) : scheme_(scheme) {}

    void awake() override { apply(); }
    void lateUpdate() override { apply(); }

private:
    void apply();
    platform::VehicleController::Scheme scheme_;
};

} // namespace content::gameplay
