#pragma once
// A scripted driver for the gameplay scene: follows the level's driving line
// (assets/levels/NNN.json, "drivingLine") with the car in play, through the
// vehicle package's controls (throttle, brake, steering), the on-screen
// pedals (so the brake lights and hints react as to a player) and the gear
// slider for D and R. Used by the level tests and by `baypark --autopilot`.

#include "content/levels/LevelData.h"
#include "engine/core/Behaviour.h"

#include <optional>
#include <string>

namespace engine {
class Scene;
}

namespace drive {
class PedalControl;
}

namespace content {

class Autopilot : public engine::Behaviour {
public:
    enum class State { Waiting, Driving, Holding, Shifting, Done, Stuck };

    // Drives the level named by the stored "LEVELNUMBER" (shipped files).
    Autopilot();
    // Drives this level's line.
    explicit Autopilot(LevelData level);

    State state() const { return state_; }
    // Index of the driving-line point it is heading for.
    int target() const { return target_; }
    // One line for logs and failed tests: state, point, position, speed.
    std::string describe() const;

    float reachRadius = 1.6f;     // metres: a point counts as passed within this
    float holdSeconds = 1.6f;     // on the brake at a "stop" point
    float stuckSeconds = 12.0f;   // game time without progress before giving up

    void start() override;
    void update() override;
    void onActiveChanged() override;

private:
    bool locate();
    void drive(float throttle, float brake, float steering);
    void letGo();
    void setPedal(drive::PedalControl* pedal, bool down);
    glm::vec2 pointAt(int index) const;

    std::optional<LevelData> level_;
    State state_ = State::Waiting;
    int target_ = 0;
    float holdLeft_ = 0;
    float bestDistance_ = 1e9f;
    float sinceProgress_ = 0;
    glm::vec2 lastPos_{0.0f};
    float lastSpeed_ = 0;
};

// Adds an object carrying an Autopilot for the stored level to the scene.
void addAutopilot(engine::Scene& scene);
// The gameplay scene with an autopilot (what `baypark --autopilot` loads as scene 2).
void buildGameplaySceneWithAutopilot(engine::Scene& scene);

const char* autopilotStateName(Autopilot::State state);

} // namespace content
