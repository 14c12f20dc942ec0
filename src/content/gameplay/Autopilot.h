#pragma once
// A scripted driver for the gameplay scene: follows the level's driving line
// (assets/levels/NNN.json, "drivingLine") with the car in play. Used by the
// level tests, the scenario scripts and `baypark --autopilot`.
//
// By default it drives as a player does, through the screen: its fingers
// touch the on-screen controls of the scheme in use (the pedals and the
// steering buttons, the steering wheel, or the device tilt) and drag the
// gear slider, through the interface's hit testing. A control that a finger
// cannot reach for long (covered by something else that takes touches,
// hidden, see-through or locked) makes it give up, naming the control and
// why: a dead button fails the level tests.
//
// The direct hands (Hands::Direct, `--autopilot-direct`) set throttle, brake
// and steering on the car itself and the slider's value, for benchmarks
// that measure the game rather than the fingers.
//
// A novice (driveAsNovice, `--autopilot-novice SEED`, AutopilotNovice.h)
// uses the same fingers as a new player would: a reaction time late, slower,
// aiming a little off, the steering buttons in short presses. The level
// measurer drives every level with twenty of them (docs/levels.md).

#include "content/levels/LevelData.h"
#include "engine/core/Behaviour.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Scene;
}
namespace drive {
class Car;
}
namespace game {
class GameManager;
}

namespace content {

class Autopilot : public engine::Behaviour {
public:
    enum class State { Waiting, Driving, Holding, Shifting, Done, Stuck };
    enum class Hands { Screen, Direct };

    // Drives the level named by the stored "LEVELNUMBER" (shipped files).
    explicit Autopilot(Hands hands = Hands::Screen);
    // Drives this level's line.
    explicit Autopilot(LevelData level, Hands hands = Hands::Screen);
    ~Autopilot() override;

    // Drives as the novice of this seed; before the first frame.
    void driveAsNovice(std::uint32_t seed) { noviceSeed_ = seed; }
    bool novice() const { return noviceSeed_.has_value(); }

    State state() const { return state_; }
    // Game seconds it has stood waiting for a gap in the traffic.
    float waitedSeconds() const { return waited_; }
    Hands hands() const { return hands_; }
    // Index of the driving-line point it is heading for.
    int target() const { return target_; }
    // Why it gave up (empty unless stuck): the control and what kept the
    // finger from it, or the lack of progress.
    const std::string& stuckReason() const { return stuckReason_; }
    // One line for logs and failed tests: state, point, position, speed
    // and, when stuck, why.
    std::string describe() const;

    float reachRadius = 1.6f;     // metres: a point counts as passed within this
    float holdSeconds = 1.6f;     // on the brake at a "stop" point
    float stuckSeconds = 12.0f;   // game time without progress before giving up
    float coveredSeconds = 0.3f;  // real time a needed control may stay covered
    float refusedSeconds = 4.0f;  // game time a needed control may stay hidden or locked

    void start() override;
    void update() override;
    void onActiveChanged() override;

    struct Screen;
    struct Novice;

private:
    // What the driving line asks for this frame.
    struct Wish {
        float throttle = 0; // -1 .. 1, negative in reverse
        float brake = 0;
        float steering = 0; // -1 .. 1
    };
    void plan(drive::Car& car, game::GameManager& gm);
    void drive(const Wish& wish);
    // Moves the gear slider towards `gear`; true once it is there.
    bool shift(int gear);
    void letGo();
    void makeNovice();
    void giveUp(const std::string& why);
    glm::vec2 pointAt(int index) const;
    bool wentBy(glm::vec2 pos) const;
    void watchPinned(glm::vec2 pos, float speed, float dt);
    // Where the driving line crosses the traffic's paths.
    void findCrossings();
    // Metres to the line where it must stand until the traffic leaves a
    // gap, or none when the way is free.
    std::optional<float> waitFor(glm::vec2 pos);
    struct Crossing;
    std::vector<Crossing> crossings_;
    bool crossingsFound_ = false;
    float waited_ = 0;

    Hands hands_;
    std::unique_ptr<Screen> screen_;
    std::optional<std::uint32_t> noviceSeed_;
    std::unique_ptr<Novice> novice_;
    std::optional<LevelData> level_;
    State state_ = State::Waiting;
    int target_ = 0;
    float holdLeft_ = 0;
    float bestDistance_ = 1e9f;
    float sinceProgress_ = 0;
    glm::vec2 lastPos_{0.0f};
    float lastSpeed_ = 0;
    float lastAlong_ = 0;
    float lastHeight_ = 0;
    float lockedFor_ = 0;
    Wish lastWish_;
    // A novice backing off from what the car is pinned against.
    bool backingOff_ = false;
    int backOffs_ = 0;
    float pinnedFor_ = 0, backedFor_ = 0;
    glm::vec2 pinnedAt_{0.0f};
    std::string stuckReason_;
};

// Adds an object carrying an Autopilot for the stored level to the scene.
Autopilot& addAutopilot(engine::Scene& scene, Autopilot::Hands hands = Autopilot::Hands::Screen);
// The gameplay scene with an autopilot (what `baypark --autopilot` loads as scene 2).
void buildGameplaySceneWithAutopilot(engine::Scene& scene);
void buildGameplaySceneWithDirectAutopilot(engine::Scene& scene);
// ... with the novice of this seed at the controls.
void buildGameplaySceneWithNovice(engine::Scene& scene, std::uint32_t seed);

const char* autopilotStateName(Autopilot::State state);

} // namespace content
