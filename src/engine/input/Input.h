#pragma once
// Raw input of this frame, fed by the platform layer: touches (the mouse is
// one more finger), keys and mouse movement. Cameras and the car read it.

#include <glm/glm.hpp>
#include <vector>

namespace engine {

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
    static glm::vec2 mouseDelta(); // pixels this frame
    static float mouseWheel();     // notches this frame
    static glm::vec3 acceleration(); // device tilt in g; zero where there is none
    static bool hasAccelerometer();

    // Fed by the platform layer (or a test).
    static void touchDown(int id, glm::vec2 position);
    static void touchMove(int id, glm::vec2 position);
    static void touchUp(int id);
    static void setKey(Key k, bool down);
    static void addMouseDelta(glm::vec2 d);
    static void addMouseWheel(float notches);
    static void setAcceleration(glm::vec3 a, bool present);
    // Clears the per-frame movement; call after each frame.
    static void endFrame();
    static void reset();
};

} // namespace engine
