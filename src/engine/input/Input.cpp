/*
 * Holds all input in one static State that the feeding calls write and the queries read straight
 * back. Held keys, touches, pad values and mouse movement show up as soon as they are fed, while
 * pointer events wait in a pending list until beginFrame() hands them to the readers. Key and pad
 * presses are also counted, so a reader that keeps its last count notices taps between frames.
 * endFrame() zeroes only the movement sums, so it must run after the frame's readers.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

namespace engine {
namespace {
// Unity-style mouse axes: a tenth of a unit per pixel of movement.
constexpr float kMouseAxisPerPixel = 0.1f;

struct State {
    std::vector<TouchPoint> touches;
    std::array<bool, static_cast<std::size_t>(Key::Count)> keys{};
    std::array<unsigned, static_cast<std::size_t>(Key::Count)> keyPresses{};
    glm::vec2 mouseDelta{0.0f};
    glm::vec2 mousePosition{0.0f};
    float wheel = 0;
    bool touchDevice = false;
    // Negative means no primary pointer, so ids must be 0 or more: a finger with a negative id
    // would lose the role to the next one down.
    int primary = -1; // the pointer whose presses make interface events
    std::vector<InterfaceEvent> pendingEvents;
    std::vector<InterfaceEvent> events;
    glm::vec3 accel{0.0f};
    bool accelPresent = false;
    std::array<bool, static_cast<std::size_t>(PadButton::Count)> pad{};
    std::array<unsigned, static_cast<std::size_t>(PadButton::Count)> presses{};
    std::array<float, static_cast<std::size_t>(PadAxis::Count)> axes{};
    int pads = 0;
    InputDevice last = InputDevice::Touch;
};
State& state() {
    static State s;
    return s;
}
void push(InterfaceEvent::Type type, glm::vec2 p) { state().pendingEvents.push_back(InterfaceEvent{type, p}); }
} // namespace

int Input::touchCount() { return static_cast<int>(state().touches.size()); }
const std::vector<TouchPoint>& Input::touches() { return state().touches; }
bool Input::key(Key k) { return state().keys[static_cast<std::size_t>(k)]; }
glm::vec2 Input::mouseDelta() { return state().mouseDelta; }
float Input::mouseWheel() { return state().wheel; }
glm::vec3 Input::acceleration() { return state().accel; }
bool Input::hasAccelerometer() { return state().accelPresent; }
glm::vec2 Input::mousePosition() { return state().mousePosition; }
bool Input::isTouchDevice() { return state().touchDevice; }
const std::vector<InterfaceEvent>& Input::pointerEvents() { return state().events; }

float Input::axis(std::string_view name) {
    if (name == "Mouse X") return state().mouseDelta.x * kMouseAxisPerPixel;
    // Pixels count downwards, so the sign flips: moving up 20 pixels gives a delta of -20 and an
    // axis of 2.
    if (name == "Mouse Y") return -state().mouseDelta.y * kMouseAxisPerPixel;
    throw std::invalid_argument("unknown input axis \"" + std::string(name) + "\"");
}

bool Input::padButton(PadButton b) { return state().pad[static_cast<std::size_t>(b)]; }
bool Input::padPressedSince(PadButton b, unsigned& seen) {
    const unsigned now = state().presses[static_cast<std::size_t>(b)];
    // With 5 presses and seen at 3 this is true once and uses up both; after a reset, 0 is not
    // above 5, so it is false.
    const bool pressed = now > seen;
    seen = now; // also after a reset, when the count went back
    return pressed;
}
float Input::padAxis(PadAxis a) { return state().axes[static_cast<std::size_t>(a)]; }
int Input::padCount() { return state().pads; }
InputDevice Input::lastDevice() { return state().last; }

void Input::touchDown(int id, glm::vec2 p) {
    auto& s = state();
    s.last = InputDevice::Touch;
    // A second down with the same id replaces the old entry, so ids stay unique; if it was the
    // primary pointer, no second Press is sent.
    std::erase_if(s.touches, [&](const TouchPoint& t) { return t.id == id; });
    s.touches.push_back(TouchPoint{id, p, {0, 0}});
    if (s.primary < 0) {
        s.primary = id;
        push(InterfaceEvent::Type::Press, p);
    }
}

void Input::touchMove(int id, glm::vec2 p) {
    auto& s = state();
    for (auto& t : s.touches)
        if (t.id == id) {
            // Compared before the position is overwritten, so a move to the same place sends no
            // Drag.
            if (id == s.primary && p != t.position) push(InterfaceEvent::Type::Drag, p);
            // Moves within a frame add up: 10 to 13 to 18 leaves a delta of 8.
            t.deltaPosition += p - t.position;
            t.position = p;
        }
}

void Input::touchUp(int id) {
    auto& s = state();
    auto it = std::find_if(s.touches.begin(), s.touches.end(), [&](const TouchPoint& t) { return t.id == id; });
    if (it == s.touches.end()) return;
    if (id == s.primary) {
        // The event needs the touch's last position, so it goes out before the erase. Fingers
        // still down do not inherit the role; the next touchDown() takes it.
        push(InterfaceEvent::Type::Release, it->position);
        s.primary = -1;
    }
    s.touches.erase(it);
}

bool Input::keyPressedSince(Key k, unsigned& seen) {
    const unsigned now = state().keyPresses[static_cast<std::size_t>(k)];
    const bool pressed = now > seen;
    seen = now;
    return pressed;
}

void Input::setKey(Key k, bool down) {
    auto& was = state().keys[static_cast<std::size_t>(k)];
    // Only the change from up to down counts, so repeats while held add nothing.
    if (down && !was) ++state().keyPresses[static_cast<std::size_t>(k)];
    was = down;
    if (down) state().last = InputDevice::Keyboard;
}

void Input::setPadButton(PadButton b, bool down) {
    auto& s = state();
    const auto i = static_cast<std::size_t>(b);
    if (down && !s.pad[i]) ++s.presses[i];
    s.pad[i] = down;
    if (down) s.last = InputDevice::Gamepad;
}

void Input::setPadAxis(PadAxis a, float raw) {
    const bool trigger = a == PadAxis::LeftTrigger || a == PadAxis::RightTrigger;
    const float lo = trigger ? 0.0f : -1.0f;
    const float v = std::clamp(raw, lo, 1.0f);
    // With a stick zone of 0.2, raw 0.6 gives (0.6 - 0.2) / 0.8 = 0.5, and -0.6 gives -0.5.
    const float dead = trigger ? triggerDeadZone : stickDeadZone;
    // Rescaled from the edge of the dead zone, so a stick still reaches 1.
    const float out = std::abs(v) < dead ? 0.0f : std::copysign((std::abs(v) - dead) / (1.0f - dead), v);
    state().axes[static_cast<std::size_t>(a)] = out;
    // A resting stick that drifts a little is not the player picking it up.
    if (out != 0) state().last = InputDevice::Gamepad;
}

void Input::setPadCount(int count) { state().pads = std::max(0, count); }

// Press counts stay, so a press not yet read is still reported.
void Input::releasePad() {
    state().pad.fill(false);
    state().axes.fill(0.0f);
}
void Input::addMouseDelta(glm::vec2 d) { state().mouseDelta += d; }
void Input::addMouseWheel(float n) { state().wheel += n; }
void Input::setMousePosition(glm::vec2 p) { state().mousePosition = p; }
void Input::setTouchDevice(bool touch) { state().touchDevice = touch; }

void Input::beginFrame() {
    auto& s = state();
    // The swap leaves last frame's events in the pending list, hence the clear.
    s.events.swap(s.pendingEvents);
    s.pendingEvents.clear();
}
void Input::setAcceleration(glm::vec3 a, bool present) {
    state().accel = a;
    state().accelPresent = present;
}

void Input::endFrame() {
    for (auto& t : state().touches) t.deltaPosition = {0, 0};
    state().mouseDelta = {0, 0};
    state().wheel = 0;
}

void Input::reset() { state() = State{}; }

} // namespace engine
