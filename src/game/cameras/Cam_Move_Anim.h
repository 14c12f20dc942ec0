#pragma once
// The intro flight over a level: the camera moves in straight lines through
// its waypoints in game time and, at the last one, hands over to the follow
// camera and the driving controls. The skip button cuts it short
// (GameManager::skipCameraAnimation).

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <vector>

namespace game {

class Cam_Move_Anim : public engine::Behaviour {
public:
    static engine::Ref<Cam_Move_Anim> instance;
    // The flight is running.
    static bool is_move;

    // The waypoints, in flight order; only their positions are used.
    std::vector<engine::Ref<engine::SceneObject>> targets;
    // Scene units a second of game time.
    float speed = 10.0f;
    int index = 0;

    Cam_Move_Anim();
    void awake() override;
    void start() override;
    void update() override;

    void stopCam();
    void activeCAm();

    static void resetStatics();
};

} // namespace game
