#pragma once
// Shows an interface element only while the player's last input came from
// one kind of device (the gamepad's button legend while a pad is in use);
// otherwise it is see-through and lets touches pass.

#include "engine/core/Behaviour.h"
#include "engine/input/Input.h"

namespace content::ui {

class DeviceOnly : public engine::Behaviour {
public:
    explicit DeviceOnly(engine::InputDevice device) : device_(device) {}

    void awake() override { apply(); }
    void lateUpdate() override { apply(); }

private:
    void apply();
    engine::InputDevice device_;
};

} // namespace content::ui
