#pragma once
// The pieces of the gameplay scene, built one file each and wired together
// by buildGameplayScene. Everything here is internal to the builder.

#include "engine/core/Ref.h"
#include "engine/core/RefList.h"
#include "engine/core/SceneObject.h"

#include <vector>

namespace engine {
class Scene;
class Slider;
class Text;
class Image;
class AudioSource;
} // namespace engine

namespace game {
class GameManager;
class CarControls;
class BrakeLights;
} // namespace game

namespace content::gameplay {

using Obj = engine::SceneObject;

// The controller object and what the HUD binds to.
struct Controller {
    Obj* object = nullptr;
    game::CarControls* controls = nullptr;
    game::GameManager* manager = nullptr;
    game::BrakeLights* brakeLights = nullptr; // made after the controller
};

// Builds the world: the four mode sceneries (hidden but the first), the
// level-2 barrier; fills modes and barrier.
void buildWorld(engine::Scene& s, game::GameManager& gm);
// One hidden drivable car per catalog entry, each with its Crash; fills
// playerCars. `findParkingPanel` is the HUD hint the first parking zone shows.
void buildCars(engine::Scene& s, game::GameManager& gm, Obj& findParkingPanel);
// drovik_Cam with the follow camera completeCam, the celebration camera and
// the completion particles.
void buildCameras(engine::Scene& s, game::GameManager& gm);
// The driving screen: pedals, steering, gear slider, counters, hands.
void buildHud(engine::Scene& s, Obj& canvas, Controller& c);
// Pause, fail, completion, settings, loading panels, their covers and notices.
void buildPanels(engine::Scene& s, Obj& canvas, Controller& c);
// Levels and levelsPosition from the level files.
void fillLevels(game::GameManager& gm);

} // namespace content::gameplay
