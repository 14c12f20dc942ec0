#pragma once
// An orbit camera: it circles its target at a fixed distance. Dragging over
// the drag area (whose pointer enter and exit call entertouch and outtouch)
// turns it around the target and up and down; left alone it spins slowly by
// `rotationSpeed`. A second finger ends the drag (that is a pinch, see
// PinchZoom). Angles are in degrees.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace game {

class RG1_camtouchscreen : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> target; // the point orbited
    float distance = 10.0f;
    float xSpeed = 250.0f;
    float ySpeed = 120.0f;
    float yMinLimit = -20.0f;
    float yMaxLimit = 80.0f;
    float rotationSpeed = 0.0f; // idle spin; 0 keeps still

    float x = 0.0f; // yaw
    float y = 0.0f; // pitch
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    static bool isDrag;
    float counter = 0.0f;
    glm::vec3 mouseUpPosition{0.0f};
    glm::vec3 mouseDownPosition{0.0f};
    float xMouseMoved = 0.0f;
    float yMouseMoved = 0.0f;
    static bool touchenter;

    RG1_camtouchscreen();
    void start() override;
    void update() override;
    void lateUpdate() override;
    void onInterfaceEvent(const engine::InterfaceEvent& event) override;

    void entertouch();
    void outtouch();
    static float ClampAngle(float angle, float min, float max);
    void StartCounting();

    static void resetStatics();

private:
    void place();
    static glm::vec3 pointerPosition(const engine::InterfaceEvent& event);
};

} // namespace game
