/*
 * Keeps a yaw x and a pitch y and rebuilds the camera's rotation and position from them each
 * frame. Interface events set and clear the static isDrag, entertouch() and outtouch() the static
 * touchenter; lateUpdate() follows the finger or mouse only while both are set, and otherwise adds
 * the idle spin. place() then turns the two angles into the transform.
 */
#include "game/cameras/RG1_camtouchscreen.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/input/InterfaceEvent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>

namespace game {

bool RG1_camtouchscreen::isDrag = false;
bool RG1_camtouchscreen::touchenter = false;

namespace {
// With xSpeed 250, a finger moving 10 pixels turns the camera by 10 * 250 * 0.008 = 20 degrees.
constexpr float kTouchGain = 0.008f; // per pixel of finger movement
constexpr float kMouseGain = 0.02f;  // per unit of the mouse axes
constexpr float kSpinFactor = 0.02f;
constexpr float kReleaseThreshold = 5.0f; // pixels, in each axis
constexpr double kReleasePeriod = 0.02;   // s
constexpr float kReleaseTimeout = 0.01f;  // s

bool pinching() { return engine::Input::isTouchDevice() && engine::Input::touchCount() >= 2; }
} // namespace

RG1_camtouchscreen::RG1_camtouchscreen() {
    answerAs("RG1_camtouchscreen");
    answer("StartCounting", [this] { StartCounting(); });
    answer("entertouch", [this] { entertouch(); });
    answer("outtouch", [this] { outtouch(); });
    receiveInterfaceEvents();
}

void RG1_camtouchscreen::resetStatics() {
    isDrag = false;
    touchenter = false;
}

void RG1_camtouchscreen::start() {
    touchenter = false;
    isDrag = false;
    const glm::vec3 angles = object().transform().eulerDegrees();
    // The names cross over: yaw is the turn about the vertical y axis, and pitch the turn about
    // the x axis.
    x = angles.y;
    y = angles.x;
    if (auto* body = object().get<engine::Rigidbody>()) body->setFreezeRotation(true);
    place(); // pitch is not clamped yet
}

void RG1_camtouchscreen::update() {
    // Checked every frame as well as on events, so a second finger ends the drag even when no
    // event reaches this object.
    if (pinching()) isDrag = false;
}

void RG1_camtouchscreen::lateUpdate() {
    if (!target) return;
    if (isDrag && touchenter) {
        if (engine::Input::isTouchDevice()) {
            // Between a long release and the release timer no finger is down:
            // the camera holds still for that frame.
            if (engine::Input::touchCount() == 0) return;
            const glm::vec2 moved = engine::Input::touches().front().deltaPosition;
            x += moved.x * xSpeed * kTouchGain;
            y -= -moved.y * ySpeed * kTouchGain; // screen y grows downwards; the movement counts upwards
        } else {
            x += engine::Input::axis("Mouse X") * xSpeed * kMouseGain;
            y -= engine::Input::axis("Mouse Y") * ySpeed * kMouseGain;
        }
    } else {
        // Scaled by frame time, so the spin does not depend on the frame rate: rotationSpeed 1
        // with xSpeed 250 gives 250 * 0.02 = 5 degrees a second.
        x += rotationSpeed * (static_cast<float>(engine::Time::deltaTime()) * xSpeed * kSpinFactor);
    }
    // Only the pitch is limited; the yaw may grow without bound, as its sine and cosine repeat
    // each turn.
    y = ClampAngle(y, yMinLimit, yMaxLimit);
    place();
}

void RG1_camtouchscreen::place() {
    const engine::SceneObject& t = *target; // throws without a target
    // The right-hand factor acts first: the pitch tilts about the x axis, then the yaw turns the
    // result about the vertical, so the horizon stays level.
    rotation = glm::angleAxis(glm::radians(x), glm::vec3(0, 1, 0)) * glm::angleAxis(glm::radians(y), glm::vec3(1, 0, 0));
    // Stepping back by distance along the camera's own z axis leaves the target straight ahead at
    // any angle.
    position = rotation * glm::vec3(0, 0, -distance) + t.transform().position();
    object().transform().setRotation(rotation);
    object().transform().setPosition(position);
}

glm::vec3 RG1_camtouchscreen::pointerPosition(const engine::InterfaceEvent& event) {
    // On a phone the event is the first finger's, which may have lifted by now.
    const glm::vec2 p = engine::Input::isTouchDevice() ? event.position : engine::Input::mousePosition();
    return {p.x, p.y, 0.0f};
}

void RG1_camtouchscreen::onInterfaceEvent(const engine::InterfaceEvent& event) {
    using Type = engine::InterfaceEvent::Type;
    if (pinching()) isDrag = false; // a pinch is not a drag
    switch (event.type) {
    case Type::Press: mouseDownPosition = pointerPosition(event); break;
    case Type::Drag:
        // A new drag stops the timer left by an earlier release and zeroes its count; otherwise
        // that timer would end this drag.
        cancelInvoke("StartCounting");
        counter = 0;
        isDrag = true;
        break;
    case Type::Release:
        mouseUpPosition = pointerPosition(event);
        xMouseMoved = std::abs(mouseUpPosition.x - mouseDownPosition.x);
        yMouseMoved = std::abs(mouseUpPosition.y - mouseDownPosition.y);
        // Both axes must have moved at least 5 pixels for the delayed end. A release 40 pixels
        // sideways but 2 down ends the drag at once.
        if (xMouseMoved >= kReleaseThreshold && yMouseMoved >= kReleaseThreshold) {
            invokeRepeating("StartCounting", kReleasePeriod, kReleasePeriod);
        } else {
            isDrag = false;
        }
        break;
    default: break;
    }
}

void RG1_camtouchscreen::entertouch() { touchenter = true; }
void RG1_camtouchscreen::outtouch() { touchenter = false; }

// Takes off at most one full turn before limiting: with limits -20 and 80, 370 becomes 10 and is
// kept, while 95 becomes 80.
float RG1_camtouchscreen::ClampAngle(float angle, float min, float max) {
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    if (angle < min) return min;
    return angle > max ? max : angle;
}

void RG1_camtouchscreen::StartCounting() {
    // Each timer call adds the current frame's time. At 60 frames a second that is about 0.017,
    // already over the 0.01 limit, so the first call ends the drag.
    counter += static_cast<float>(engine::Time::deltaTime());
    if (counter > kReleaseTimeout) isDrag = false;
}

} // namespace game
