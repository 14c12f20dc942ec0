#pragma once
// A trigger volume that shows `clip` and hides `clipPrevious` when a
// collider tagged "ParkedCar" enters it.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Collider;
}

namespace game {

class level4Barrier : public engine::Behaviour {
public:
    level4Barrier();

    engine::Ref<engine::SceneObject> clip;
    engine::Ref<engine::SceneObject> clipPrevious;

protected:
    void onTriggerEnter(engine::Collider& other) override;
};

} // namespace game
