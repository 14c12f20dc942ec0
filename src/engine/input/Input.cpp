#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

namespace engine {
namespace {
using Keys = std::array<bool, static_cast<std::size_t>(Key::Count)>;

// Unity-style mouse axes: a tenth of a unit per pixel of movement.
constexpr float kMouseAxisPerPixel = 0.1f;

struct State {
    std::vector<TouchPoint> touches;
    Keys keys{};
    Keys pendingPresses{}; // since the current frame began
    Keys presses{};        // seen by the current frame
    glm::vec2 mouseDelta{0.0f};
    glm::vec2 mousePosition{0.0f};
    float wheel = 0;
    glm::vec3 accel{0.0f};
    bool accelPresent = false;
    bool touchDevice = false;
    int primary = -1; // the pointer whose presses make interface events
    std::vector<InterfaceEvent> pendingEvents;
    std::vector<InterfaceEvent> events;
};
State& state() {
    static State s;
    return s;
}
std::size_t index(Key k) { return static_cast<std::size_t>(k); }
void push(InterfaceEvent::Type type, glm::vec2 p) { state().pendingEvents.push_back(InterfaceEvent{type, p}); }
} // namespace

int Input::touchCount() { return static_cast<int>(state().touches.size()); }
const std::vector<TouchPoint>& Input::touches() { return state().touches; }
bool Input::key(Key k) { return state().keys[index(k)]; }
bool Input::keyPressed(Key k) { return state().presses[index(k)]; }
glm::vec2 Input::mouseDelta() { return state().mouseDelta; }
float Input::mouseWheel() { return state().wheel; }
glm::vec2 Input::mousePosition() { return state().mousePosition; }
glm::vec3 Input::acceleration() { return state().accel; }
bool Input::hasAccelerometer() { return state().accelPresent; }
bool Input::isTouchDevice() { return state().touchDevice; }
const std::vector<InterfaceEvent>& Input::pointerEvents() { return state().events; }

float Input::axis(std::string_view name) {
    if (name == "Mouse X") return state().mouseDelta.x * kMouseAxisPerPixel;
    if (name == "Mouse Y") return -state().mouseDelta.y * kMouseAxisPerPixel;
    throw std::invalid_argument("unknown input axis \"" + std::string(name) + "\"");
}

void Input::touchDown(int id, glm::vec2 p) {
    auto& s = state();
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
            if (id == s.primary && p != t.position) push(InterfaceEvent::Type::Drag, p);
            t.deltaPosition += p - t.position;
            t.position = p;
        }
}

void Input::touchUp(int id) {
    auto& s = state();
    auto it = std::find_if(s.touches.begin(), s.touches.end(), [&](const TouchPoint& t) { return t.id == id; });
    if (it == s.touches.end()) return;
    if (id == s.primary) {
        push(InterfaceEvent::Type::Release, it->position);
        s.primary = -1;
    }
    s.touches.erase(it);
}

void Input::setKey(Key k, bool down) {
    auto& s = state();
    if (down && !s.keys[index(k)]) s.pendingPresses[index(k)] = true;
    s.keys[index(k)] = down;
}
void Input::addMouseDelta(glm::vec2 d) { state().mouseDelta += d; }
void Input::addMouseWheel(float n) { state().wheel += n; }
void Input::setMousePosition(glm::vec2 p) { state().mousePosition = p; }
void Input::setAcceleration(glm::vec3 a, bool present) {
    state().accel = a;
    state().accelPresent = present;
}
void Input::setTouchDevice(bool touch) { state().touchDevice = touch; }

void Input::beginFrame() {
    auto& s = state();
    s.presses = s.pendingPresses;
    s.pendingPresses = Keys{};
    s.events.swap(s.pendingEvents);
    s.pendingEvents.clear();
}

void Input::endFrame() {
    for (auto& t : state().touches) t.deltaPosition = {0, 0};
    state().mouseDelta = {0, 0};
    state().wheel = 0;
}

void Input::reset() { state() = State{}; }

} // namespace engine
