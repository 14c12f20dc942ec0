#pragma once
// The rigid-body world of the running engine (Bullet inside).
//
// Physics runs in fixed steps of 1/60 s of game time: a frame runs as many
// steps as its game time holds (at most maxStepsPerFrame; a longer backlog
// is dropped), so time scale 0 stops physics and 0.001 runs one step every
// thousand frames. Around every step:
//   before  kinematic bodies, triggers and moving statics take their
//           object's transform; a dynamic body whose object was moved by
//           code is teleported there; drag is applied
//   after   dynamic bodies write their pose back to their object; contact
//           and trigger events of that step are delivered
// Units: metres, kilograms, seconds; +Y is up.

#include "engine/physics/RaycastHit.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <optional>

namespace engine {

class Rigidbody;

class PhysicsWorld {
public:
    static constexpr double fixedStep = 1.0 / 60.0;

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The running engine's world (set by the engine), or nothing.
    static void attach(PhysicsWorld* world);
    static PhysicsWorld* attached();

    // Runs as many fixed steps as the game time of this frame holds, then
    // delivers contacts and triggers after each.
    void step(double gameDeltaSeconds);

    int maxStepsPerFrame() const { return maxSteps_; }
    void setMaxStepsPerFrame(int steps) { maxSteps_ = steps < 1 ? 1 : steps; }
    glm::vec3 gravity() const;
    void setGravity(const glm::vec3& metresPerSecond2);
    // Fixed steps run since the world was made.
    std::uint64_t stepCount() const { return steps_; }

    // The first solid collider along the ray (triggers are passed through).
    std::optional<RaycastHit> raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance) const;
    // The first solid collider a box meets when swept from `centre` (turned
    // by `rotation`, half its size each way) along `direction` for at most
    // `maxDistance`; `distance` is how far the box got. Triggers and the
    // colliders of `ignore` (the body sweeping, say) are passed through. It
    // only asks: nothing is added to the world, so no contact is ever seen.
    std::optional<RaycastHit> boxCast(const glm::vec3& centre, const glm::quat& rotation, const glm::vec3& halfSize,
                                      const glm::vec3& direction, float maxDistance,
                                      const Rigidbody* ignore = nullptr) const;

    // Colliders taking part now, by kind (diagnostics and benchmarks).
    std::size_t staticColliderCount() const;
    std::size_t triggerCount() const;
    std::size_t bodyCount() const;

    struct Impl;
    Impl& impl() { return *impl_; }
    const Impl& impl() const { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
    double accumulator_ = 0;
    int maxSteps_ = 5;
    std::uint64_t steps_ = 0;
};

} // namespace engine
