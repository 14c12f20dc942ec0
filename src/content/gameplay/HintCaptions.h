#pragma once
// The words beside the lessons' hand hints: each caption is shown exactly
// while its hand is, so it comes and goes with the hand whoever shows or
// hides it (the demos, a trigger, a deferred call), without their knowing.
// It sits on an object that stays shown and checks at the end of every
// frame, after the demos' calls and sequences have run. A caption may also
// wait for the picture of the control it names: a hand that points at a
// pedal a lesson has hidden gets no words that would send the player to it.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

#include <vector>

namespace content::gameplay {

class HintCaptions : public engine::Behaviour {
public:
    void add(engine::SceneObject& hand, engine::SceneObject& caption, engine::SceneObject* control = nullptr);

    void awake() override { apply(); }
    void lateUpdate() override { apply(); }

private:
    void apply();
    struct Pair {
        engine::Ref<engine::SceneObject> hand, caption, control;
        bool wantsControl;
    };
    bool shown(const Pair& p) const;
    std::vector<Pair> pairs_;
};

} // namespace content::gameplay
