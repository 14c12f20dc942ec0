#pragma once
// On the player's car: turns its contacts into game events. Touching a
// "FailObject" counts a hit (the third fails the level); entering a tagged
// trigger volume fires that prop's effect (coins, demos, container lifts,
// gates, animations, see-through containers, the first parking stop).
// A car that has fallen below the ground (it cannot leave the course, so
// this is a fault) fails the level with the same sequence as a third hit.
// A counted hit also shows: the camera shakes and the car's body pitches
// by how fast the car met the hazard, and the hazard flashes (one with a
// HurdleBlinker flashes its own way).

#include "engine/assets/Material.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/RefList.h"
#include "engine/core/SceneObject.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Collider;
class MeshRenderer;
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
    // The hazard wears this for a moment when hit (none: no flash).
    std::shared_ptr<engine::Material> hitFlashMat;
    // The car's drawn body, which pitches with a hit (none: it stays still).
    engine::Ref<engine::SceneObject> carBody;
    // Metres a second at which the car met the hazard of the latest counted
    // hit: the two bodies' speed apart just before the step they touched.
    // Set before the hit is shown (setHealthImage), so the hit's sound can
    // follow it.
    float impactSpeed = 0;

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
    void lateUpdate() override;
    void onContactEnter(engine::SceneObject& other) override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

private:
    void setCarDrag(float drag);
    // FAIL set, the HUD hidden, the failure screen the delay later (2 s
    // after a hit or a fall).
    void failLevel(double failScreenDelay);
    float impactSpeedWith(const engine::SceneObject& other) const;
    void showImpact(engine::SceneObject& other);
    void flash(engine::SceneObject& other);
    void endFlash();

    struct Flashed {
        engine::Ref<engine::MeshRenderer> renderer;
        std::shared_ptr<engine::Material> material;
    };
    std::vector<Flashed> flashed_;
    double flashEnds_ = 0;
    double pitchStart_ = -1;
    float pitchDegrees_ = 0; // positive: the nose dips
};

} // namespace game
