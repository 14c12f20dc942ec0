#pragma once
// A vehicle of the level's traffic: drives its path (points on the ground in
// its parent's space) at a set pace, turning smoothly through the corners,
// and brakes to a stop for whatever stands in front of it (the player's car
// included), looking ahead with a box the width of its body; it goes on once
// the way is clear. Brake lamps light while it slows or stands; the
// indicators blink on the side of the next turn.
//
// At the end of its path it goes round again (loop) or leaves: the vehicle
// is taken off the road, and comes back to the first point `every` seconds
// after it last set off (never when `every` is 0), once nothing stands there.
//
// The object carrying it is the driver; `vehicle` is the body it moves: a
// kinematic body whose colliders are tagged as any hazard.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

#include <glm/glm.hpp>
#include <optional>
#include <vector>

namespace game {

class TrafficCar : public engine::Behaviour {
public:
    enum class State { Waiting, Driving, Gone };

    TrafficCar();
    ~TrafficCar() override;

    std::vector<glm::vec2> path; // in the parent's space
    float speed = 3.0f;          // metres a second
    float delay = 0;             // seconds at the first point before it sets off
    bool loop = false;
    float every = 0;             // seconds between departures of one that leaves
    float halfWidth = 0.9f, halfLength = 2.1f; // the body's footprint, that it looks ahead with
    float acceleration = 2.0f, braking = 5.0f;                // metres a second squared
    float gap = 1.2f;            // metres it keeps to what stands in front

    engine::Ref<engine::SceneObject> vehicle;
    std::vector<engine::Ref<engine::SceneObject>> brakeLamps;
    engine::Ref<engine::SceneObject> indicatorLeft, indicatorRight;

    State state() const { return state_; }
    // Metres along the path from its first point (loops: within one round).
    float along() const { return along_; }
    float pathLength() const;
    // Metres a second now.
    float currentSpeed() const { return v_; }
    // Stopped for something in front of it.
    bool blocked() const { return blocked_; }
    // Game seconds until it next sets off (0 while on the road; none when it
    // has left for good).
    std::optional<float> secondsToDeparture() const;
    // The point `metres` along the path, in the parent's space (a loop wraps).
    glm::vec2 pointAlong(float metres) const;
    // The path in the world, as the level is placed.
    std::vector<glm::vec2> worldPath() const;

    // Every traffic vehicle in the running scenes (the autopilot reads them).
    static const std::vector<TrafficCar*>& all();

    void start() override;
    void update() override;

private:
    void place();
    float lookAhead() const;
    void showLamps(bool braking, int turn, double now);
    int turnAhead() const;
    void depart();
    bool startIsClear() const;

    State state_ = State::Waiting;
    float along_ = 0;
    float v_ = 0;
    float waited_ = 0;
    float sinceDeparture_ = 0;
    bool blocked_ = false;
    std::vector<float> legEnds_; // metres along at the end of each leg
};

} // namespace game
