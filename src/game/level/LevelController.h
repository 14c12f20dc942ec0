#pragma once
// The gameplay scene's controller as the level's own behaviours reach it:
// the car's controls and brake lights, its collisions, the parking goal and
// the intro flight. It holds the scene objects they show and hide and the
// operations they call; GameManager is the one controller of this kind and
// fills it at wake-up, so these behaviours never include the controller
// that includes them.
//
// Lists must be long enough for the indices used: GpPannels 4 (0 pause,
// 1 fail, 2 completion, 3 settings), hands 7, deactiveReverseDemo 14.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/RefList.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Slider.h"

namespace game {

class LevelController : public engine::Behaviour {
public:
    using ObjectRef = engine::Ref<engine::SceneObject>;
    using ObjectList = engine::RefList<engine::SceneObject>;

    // The gameplay scene's controller while one lives (set at its wake-up).
    static engine::Ref<LevelController> current;

    ObjectRef skipBtn;
    ObjectRef failDummyPanel;
    ObjectList GpPannels;  // 0 pause, 1 fail, 2 completion, 3 settings
    ObjectRef Player;
    ObjectRef drovik_Cam;
    ObjectRef completeCam; // carries the follow camera
    ObjectList hands;      // tutorial hints 0..6
    ObjectList objstodeactive;
    ObjectList deactiveReverseDemo;
    engine::Ref<engine::Slider> gearSlider;
    ObjectRef barrier;
    ObjectRef _controls;
    float carOriginalSpeed = 0;
    // The camera button was used: reverse keeps the chosen view until drive.
    static bool reverse_level;
    // The accelerator was pressed in this level.
    static bool isRacePressed;

    // The parking goal took the car.
    virtual void completeAnimation() = 0;
    // The hit counter shows the hits before this one plus one.
    virtual void setHealthImage(int index) = 0;
    virtual void checkReverseHand() = 0;
    virtual void enableDirectionDemo() = 0;
    virtual void enableDirectionDemoRight() = 0;
    virtual void enableBrakeDemo() = 0;
    // A counted hit during the steering demo ends it (gears, pause and speed back).
    virtual void endDirectionDemoOnHit() = 0;
};

} // namespace game
