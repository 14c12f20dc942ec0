#pragma once
// Raw input of this frame, fed by the platform layer: touches (the mouse is
// one more finger), keys, mouse movement and the gamepads (every connected
// pad feeds one shared state, as a player holds one at a time). Cameras, the
// car and the interface's focus read it.
//
// The engine calls beginFrame() at the start of every frame: the interface
// events fed in before it are what that frame sees.

#include "engine/input/InterfaceEvent.h"

#include <glm/glm.hpp>
#include <string_view>
#include <vector>

namespace engine {

// Escape is also the phone's Back key and a gamepad's B and Back buttons.
enum class Key { Up, Down, Left, Right, W, A, S, D, Space, Escape, Enter, Count };

// Buttons by their place on the pad (A is the bottom face button). B and
// Back arrive as Key::Escape as well, so whatever backs on Escape backs on B.
enum class PadButton {
    A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, DpadUp, DpadDown, DpadLeft, DpadRight, Count
};
// Sticks run -1 .. 1 (right and down positive), triggers 0 .. 1.
enum class PadAxis { LeftX, LeftY, LeftTrigger, RightTrigger, Count };

// What the player touched last: the screen shows the controls of that one.
enum class InputDevice { Touch, Keyboard, Gamepad };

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
    // Presses of k so far, read like padPressedSince: a tap that went down
    // and up between two frames still counts.
    static bool keyPressedSince(Key k, unsigned& seen);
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
    static bool padButton(PadButton b);
    // Presses of b so far; true when there were more than `seen`, which it
    // then updates. Each reader keeps its own count, so two readers both see
    // a press and a press released before the frame still counts.
    static bool padPressedSince(PadButton b, unsigned& seen);
    static float padAxis(PadAxis a);     // dead zone applied: 0 at rest
    static int padCount();               // pads connected now
    static InputDevice lastDevice();

    static constexpr float stickDeadZone = 0.2f;
    static constexpr float triggerDeadZone = 0.1f;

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
    static void setPadButton(PadButton b, bool down);
    static void setPadAxis(PadAxis a, float raw); // raw value, before the dead zone
    static void setPadCount(int count);
    // Lets go of every pad button and centres the sticks (a pad unplugged).
    static void releasePad();
    // Called by the engine as a frame begins.
    static void beginFrame();
    // Clears the per-frame movement; call after each frame.
    static void endFrame();
    static void reset();
};

} // namespace engine
