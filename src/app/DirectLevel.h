#pragma once
// Starting the game straight in a level (--level N), for players who want to
// jump back in and for testing a level: what the boot scene and the menu
// would have set up first is set up here.

#include "engine/scene/SceneManager.h"

namespace engine {
class Engine;
}

namespace app {

// Writes the first-run defaults if the record is fresh, fills the menu's
// level counts, stores N and its mode as the choice, keeps an owned car (or
// takes car `car` when it is 0 or more, for trying a car out without buying it),
// and registers scene 2 (built by `gameplay`) with a music keeper in front
// of it. False (with a message on stderr) when the level is not one of the game's.
bool prepareDirectLevel(engine::Engine& engine, int level, engine::SceneBuilder gameplay, int car = -1);

} // namespace app
