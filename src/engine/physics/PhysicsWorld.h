#pragma once
// The rigid-body world of the running engine (Bullet inside).

#include <memory>

namespace engine {

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Runs as many fixed steps as the game time of this frame holds, then
    // delivers contacts and triggers.
    void step(double gameDeltaSeconds);

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
