#pragma once
// On the player's car: turns its contacts into game events. Touching a
// "FailObject" counts a hit (the third fails the level); entering a tagged
// trigger volume fires that prop's effect (coins, demos, container lifts,
// gates, animations, see-through containers, the first parking stop).
// A car that has fallen below the ground (it cannot leave the course, so
// this is a fault) fails the level with the same sequence as a third hit.

#include "engine/assets/Material.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/RefList.h"
#include "engine/core/SceneObject.h"

#include <cstdint>
#include <memory>

namespace engine {
class Collider;
}

namespace game {

class Crash : public engine::Behaviour {
public:
    Crash();

    engine::RefList<engine::SceneObject> brakeLights; // the two brake lamps, read by BrakeLights
    // The level has failed; the parking goal then ignores the car.
    static bool FAIL;
    std::shared_ptr<engine::Material> transparentMat;
    std::shared_ptr<engine::Material> basicMaterial; // one slot for all containers
    // Hits counted in this level, 0..3.
    static std::int32_t failIndex;
    engine::Ref<engine::SceneObject> find_parking_panel;
    bool isColliding = false;

    void enableCollision();
    void enablePlayerMovement();
    void enableGear();
    void false_find_parking_panel();
    void false_directionhand();
    void failfunc();
    void callFailAd();
    void deactiveFailDummy();

    static void resetStatics();
    // Below this height (metres, the ground is 0) the car has fallen out of the world.
    static constexpr float fallenBelow = -3.0f;

protected:
    void start() override;
    void update() override;
    void onContactEnter(engine::SceneObject& other) override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

private:
    void setCarDrag(float drag);
    // FAIL set, the HUD hidden, the failure screen the delay later (2 s
    // after a hit or a fall).
    void failLevel(double failScreenDelay);
};

} // namespace game
