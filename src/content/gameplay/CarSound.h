#pragma once
// The sound of the player's car, on each drivable car next to drive::Car:
// the engine loop at the pitch and loudness of drive::EngineNote, the tyre
// squeal of drive::TyreSqueal, a tick at each shift of the automatic
// gearbox, a soft beeper while the gear selector is in R, and knocks on
// walls, kerbs and parked cars that grow with the speed of the hit. On a
// hazard the controller's own hit sound plays (the hit counter's), and
// this sets its loudness from the same speed first: it must come before
// the car's Crash on the object, which plays it.
//
// Everything here is an effect: silent unless the stored "sfx" is 1. The
// loops stop while the game stands still (the pause panel's slow time, no
// focus) and start again with it; once the level is over the engine dies
// away in half a second. The voices are the car's own AudioSources, so a
// hidden car is silent.

#include "drive/EngineNote.h"
#include "drive/TyreSqueal.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <functional>

namespace engine {
class AudioSource;
class Slider;
} // namespace engine

namespace content::gameplay {

class CarSound : public engine::Behaviour {
public:
    CarSound() { answerAs("CarSound"); }

    // Loudness of each voice at its fullest, under the music (0.5).
    static constexpr float engineVolume = 0.18f;
    static constexpr float tyreVolume = 0.14f;
    static constexpr float beeperVolume = 0.08f;
    static constexpr float shiftVolume = 0.3f;
    static constexpr float knockVolume = 0.45f;
    // Below this, a touch makes no knock.
    static constexpr float quietestKnockKmh = 2.0f;

    engine::Ref<engine::AudioSource> engineLoop, tyreLoop, beeperLoop, shiftTick, knock;
    engine::Ref<engine::Slider> gearSlider;       // R is 1
    engine::Ref<engine::AudioSource> hitSound;    // the controller's
    std::function<bool()> levelOver;              // parked or failed

    // 0 .. 1 for a hit at this speed: what scales the knock and the hit sound.
    static float hitStrength(float impactKmh);

    const drive::EngineNote& engineNote() const { return note_; }

    void awake() override;
    void update() override;
    void onContactEnter(engine::SceneObject& other) override;
    void onActiveChanged() override;

private:
    void silence();

    drive::EngineNote note_;
    drive::TyreSqueal tyres_;
    float fade_ = 1;        // 1 while driving, down to 0 after the level
    double lastKnock_ = -1; // game time
};

} // namespace content::gameplay
