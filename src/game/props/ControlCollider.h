#pragma once
// Switches its own box collider off for 3.5 s.

#include "engine/core/Behaviour.h"

namespace game {

class ControlCollider : public engine::Behaviour {
public:
    ControlCollider();

    void enableCollider();
    void disableCollider();
};

} // namespace game
