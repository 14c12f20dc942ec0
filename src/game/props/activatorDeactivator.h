#pragma once
// Switches a pair of objects, their animations and a list of value
// animations on (activator) and off (deactivator).

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/RefList.h"
#include "engine/core/SceneObject.h"

namespace game {

class activatorDeactivator : public engine::Behaviour {
public:
    activatorDeactivator();

    engine::Ref<engine::SceneObject> toActive;
    engine::Ref<engine::SceneObject> toDeactive;
    engine::RefList<engine::SceneObject> tweenObject; // each with a ValueAnimation
    bool isAnim = false;
    bool isActive = false;
    bool isTavlo = false;

    void activator();
    void deactivator();
};

} // namespace game
