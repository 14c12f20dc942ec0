#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {
namespace {
struct State {
    std::vector<TouchPoint> touches;
    std::array<bool, static_cast<std::size_t>(Key::Count)> keys{};
    std::array<unsigned, static_cast<std::size_t>(Key::Count)> keyPresses{};
    glm::vec2 mouseDelta{0.0f};
    float wheel = 0;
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
} // namespace

int Input::touchCount() { return static_cast<int>(state().touches.size()); }
const std::vector<TouchPoint>& Input::touches() { return state().touches; }
bool Input::key(Key k) { return state().keys[static_cast<std::size_t>(k)]; }
glm::vec2 Input::mouseDelta() { return state().mouseDelta; }
float Input::mouseWheel() { return state().wheel; }
glm::vec3 Input::acceleration() { return state().accel; }
bool Input::hasAccelerometer() { return state().accelPresent; }

bool Input::padButton(PadButton b) { return state().pad[static_cast<std::size_t>(b)]; }
bool Input::padPressedSince(PadButton b, unsigned& seen) {
    const unsigned now = state().presses[static_cast<std::size_t>(b)];
    const bool pressed = now > seen;
    seen = now; // also after a reset, when the count went back
    return pressed;
}
float Input::padAxis(PadAxis a) { return state().axes[static_cast<std::size_t>(a)]; }
int Input::padCount() { return state().pads; }
InputDevice Input::lastDevice() { return state().last; }

void Input::touchDown(int id, glm::vec2 p) {
    state().last = InputDevice::Touch;
    touchUp(id);
    state().touches.push_back(TouchPoint{id, p, {0, 0}});
}

void Input::touchMove(int id, glm::vec2 p) {
    for (auto& t : state().touches)
        if (t.id == id) {
            t.deltaPosition += p - t.position;
            t.position = p;
        }
}

void Input::touchUp(int id) {
    auto& ts = state().touches;
    ts.erase(std::remove_if(ts.begin(), ts.end(), [&](const TouchPoint& t) { return t.id == id; }), ts.end());
}

bool Input::keyPressedSince(Key k, unsigned& seen) {
    const unsigned now = state().keyPresses[static_cast<std::size_t>(k)];
    const bool pressed = now > seen;
    seen = now;
    return pressed;
}

void Input::setKey(Key k, bool down) {
    auto& was = state().keys[static_cast<std::size_t>(k)];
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
    const float dead = trigger ? triggerDeadZone : stickDeadZone;
    // Rescaled from the edge of the dead zone, so a stick still reaches 1.
    const float out = std::abs(v) < dead ? 0.0f : std::copysign((std::abs(v) - dead) / (1.0f - dead), v);
    state().axes[static_cast<std::size_t>(a)] = out;
    // A resting stick that drifts a little is not the player picking it up.
    if (out != 0) state().last = InputDevice::Gamepad;
}

void Input::setPadCount(int count) { state().pads = std::max(0, count); }

void Input::releasePad() {
    state().pad.fill(false);
    state().axes.fill(0.0f);
}
void Input::addMouseDelta(glm::vec2 d) { state().mouseDelta += d; }
void Input::addMouseWheel(float n) { state().wheel += n; }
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
