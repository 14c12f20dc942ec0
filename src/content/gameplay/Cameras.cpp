// The driving camera (follow camera inside drovik_Cam), the celebration
// camera and the completion confetti.

#include "content/gameplay/GameplayParts.h"
#include "content/gameplay/PlayerFollowers.h"
#include "drive/FollowCamera.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/render/Camera.h"
#include "engine/core/Scene.h"
#include "game/gameplay/GameManager.h"

namespace content::gameplay {

void buildCameras(engine::Scene& s, game::GameManager& gm) {
    auto& rig = s.create("DrivingCamera");
    auto& follow = s.create("FollowCamera", &rig);
    follow.transform().localPosition = {0, 2.8f, -4.5f};
    auto& cam = follow.add<engine::Camera>();
    // As wide as a 16:9 phone's at every shape: a 4:3 screen sees as far
    // to the sides and more of the lane ahead, never more kerb behind.
    cam.fieldOfView = 60;
    cam.minHorizontalFieldOfView = 88;
    cam.widenUpwards = true;
    cam.depth = 0;
    follow.add<FollowCameraTarget>();
    follow.add<drive::FollowCamera>();
    gm.drovik_Cam = rig;
    gm.completeCam = follow;

    auto& orbit = s.create("CelebrationCamera");
    auto& oc = orbit.add<engine::Camera>();
    oc.fieldOfView = 50;
    oc.depth = 5; // wins over the follow camera while shown
    orbit.add<OrbitPlayer>();
    orbit.setActive(false);
    gm.anim_Cam = orbit;

    auto& confetti = s.create("CompleteParticles");
    auto& fx = confetti.add<engine::ParticleEffect>();
    fx.burst = 160;
    fx.ratePerSecond = 60;
    fx.duration = 1.5f;
    fx.lifetime = 2.2f;
    fx.speed = 8.0f;
    fx.spread = 0.45f;
    fx.gravity = -7.0f;
    fx.size = 0.18f;
    fx.playOnAwake = true;
    confetti.add<StickToPlayer>();
    confetti.setActive(false);
    gm.complete_Particle = confetti;
}

} // namespace content::gameplay
