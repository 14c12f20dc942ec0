#pragma once
// Raw input of this frame, fed by the platform layer: touches (the mouse is
// one more finger), keys and mouse movement. Cameras and the car read it.
//
// The engine calls beginFrame() at the start of every frame: key presses
// and interface events fed in before it are what that frame sees.

#include "engine/input/InterfaceEvent.h"

#include <glm/glm.hpp>
#include <string_view>
#include <vector>

namespace engine {

// Escape is also the phone's Back key and a gamepad's back button.
enum class Key { Up, Down, Left, Right, W, A, S, D, Space, Escape, Enter, Count };

struct TouchPoint {
    int id = 0;
    glm::vec2 position{0.0f};   // pixels, top left origin
    glm::vec2 deltaPosition{0.0f}; // movement since the last frame
};

class Input {
public:
    static int touchCount();
    static const std::vector<TouchPoint>& touches();
    static bool key(Key k);
    // The key went down since the previous frame began.
    static bool keyPressed(Key k);
    static glm::vec2 mouseDelta(); // pixels this frame
    static float mouseWheel();     // notches this frame
    static glm::vec2 mousePosition(); // pixels, top left origin
    // "Mouse X" and "Mouse Y": this frame's mouse movement in tenths of a
    // pixel, Y counting upwards. Any other name throws std::invalid_argument.
    static float axis(std::string_view name);
    static glm::vec3 acceleration(); // device tilt in g; zero where there is none
    static bool hasAccelerometer();
    // A phone or tablet, where fingers are the only pointer.
    static bool isTouchDevice();
    // This frame's pointer events (press, drag, release of the primary
    // pointer: the first finger down until it lifts), in arrival order.
    static const std::vector<InterfaceEvent>& pointerEvents();

    // Fed by the platform layer (or a test).
    static void touchDown(int id, glm::vec2 position);
    static void touchMove(int id, glm::vec2 position);
    static void touchUp(int id);
    static void setKey(Key k, bool down);
    static void addMouseDelta(glm::vec2 d);
    static void addMouseWheel(float notches);
    static void setMousePosition(glm::vec2 pixels);
    static void setAcceleration(glm::vec3 a, bool present);
    static void setTouchDevice(bool touch);
    // Called by the engine as a frame begins.
    static void beginFrame();
    // Clears the per-frame movement; call after each frame.
    static void endFrame();
    static void reset();
};

} // namespace engine
