#pragma once
// The gear selector: the on-screen gear slider with its D, N, R and P
// letters. It switches the player's car between drive and reverse (driving
// buttons, gear indicators, top speed, follow-camera view, gear sound) and
// offers a normal mode that slowly brings the car to rest and freezes it.
// Lives on the gameplay controller's object, next to GameManager.

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/RefList.h"
#include "engine/core/SceneObject.h"
#include "engine/time/Sequence.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace game {

class CarControls : public engine::Behaviour {
public:
    CarControls();

    static engine::Ref<CarControls> instance;

    engine::RefList<engine::SceneObject> controlsBtns; // 0 drive buttons, 1 reverse buttons
    engine::RefList<engine::SceneObject> gearBtns;     // 0, 2 shown in drive; 1, 3 in reverse
    engine::Ref<engine::AudioSource> geraSound;
    engine::Ref<engine::Text> D, R, P, N;
    engine::Ref<engine::Slider> geraBox; // 0 = D, 1 = R
    engine::SequenceHandle modeRoutine;   // the normal-mode sequence, once started

    void ReverseCar();
    void forwardCar();
    // Bound to the gear slider's value-changed event.
    void setGearSlider();
    void setSliderTextColor(engine::Color d, engine::Color n, engine::Color r, engine::Color p);
    void enableNormalMode();
    void disableNormalMode();
    engine::Sequence normalModeRoutine();
    void stopAnim();

    static void resetStatics();

protected:
    void awake() override;
    void start() override;
};

} // namespace game
