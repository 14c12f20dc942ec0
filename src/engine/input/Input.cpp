#include "engine/input/Input.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {
struct State {
    std::vector<TouchPoint> touches;
    std::array<bool, static_cast<std::size_t>(Key::Count)> keys{};
    glm::vec2 mouseDelta{0.0f};
    float wheel = 0;
    glm::vec3 accel{0.0f};
    bool accelPresent = false;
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

void Input::touchDown(int id, glm::vec2 p) {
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

void Input::setKey(Key k, bool down) { state().keys[static_cast<std::size_t>(k)] = down; }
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
