#pragma once
// What the player's car leaves and raises, on each drivable car next to
// drive::Car: dark skid marks on the ground under the sliding wheels when it
// brakes hard or slides through a turn (the moments the tyres squeal), a
// puff of tyre smoke as a hard stop begins, and dust where it hits
// something. Cheap by construction: the marks are a fixed ring of thin
// see-through quads made with the car (the oldest goes first), fading out
// over `markLife` seconds; the smoke and dust are two particle effects with
// bounded bursts. Nothing is made or freed while driving.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/RefList.h"

#include <memory>
#include <vector>

namespace engine {
class Material;
class ParticleEffect;
class SceneObject;
} // namespace engine

namespace content::gameplay {

class CarEffects : public engine::Behaviour {
public:
    CarEffects() { answerAs("CarEffects"); }

    static constexpr int kMarks = 96;          // quads in the ring
    static constexpr float markLife = 9.0f;    // seconds to fade out
    static constexpr float markStep = 0.3f;    // metres of slide per quad
    static constexpr float dustFromKmh = 3.0f; // a softer touch raises none

    // The ring of quads (each with a material of its own, for its fade),
    // the smoke at the rear axle and the dust, placed at each hit.
    engine::RefList<engine::SceneObject> marks;
    std::vector<std::shared_ptr<engine::Material>> markLooks;
    engine::Ref<engine::ParticleEffect> smoke, dust;

    // Marks on the ground now (for the tests and the frame log).
    int liveMarks() const;
    // Hits that raised dust in this level.
    int dustBursts() const { return dustBursts_; }

    void update() override;
    void onContactEnter(engine::SceneObject& other) override;

private:
    void lay(int wheel, float width);
    struct Mark {
        float age = -1; // < 0 unused
    };
    std::vector<Mark> ages_;
    int next_ = 0;
    bool sliding_ = false;
    bool trail_[4] = {false, false, false, false};
    float lastX_[4] = {}, lastZ_[4] = {}, lastY_[4] = {};
    int dustBursts_ = 0;
};

} // namespace content::gameplay
