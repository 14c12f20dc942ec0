#include "content/gameplay/FlightCamera.h"

#include "game/cameras/Cam_Move_Anim.h"
#include "engine/render/Camera.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <string>

namespace content {

void addFlightCamera(engine::SceneObject& levelRoot, const LevelData& level) {
    engine::Scene& s = levelRoot.scene();
    auto& flight = s.create("FlightCamera", &levelRoot);
    // Looking down the course (+Z), a little downwards, the whole way.
    flight.transform().setLocalEulerDegrees({28, 0, 0});

    // Over the far side of the bay, then above the middle of the course,
    // then just behind the car, near where the follow camera will be.
    const glm::vec3 bay = level.bay.position;
    const float reach = std::max(bay.z, 12.0f);
    const glm::vec3 points[] = {{bay.x, 16, bay.z - 10}, {bay.x * 0.5f, 10, reach * 0.45f}, {0, 4.2f, -6.5f}};
    flight.transform().localPosition = points[0];

    auto& cam = flight.add<engine::Camera>();
    cam.fieldOfView = 55;
    cam.depth = 4; // over the follow camera while it flies
    auto& mover = flight.add<game::Cam_Move_Anim>();
    mover.speed = 9.0f;
    for (int i = 0; i < 3; ++i) {
        auto& waypoint = s.create("Waypoint" + std::to_string(i), &levelRoot);
        waypoint.transform().localPosition = points[i];
        mover.targets.push_back(waypoint);
    }
}

} // namespace content
