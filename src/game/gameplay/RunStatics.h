#pragma once

namespace game {

// Puts back every static of the game's behaviours (the managers' instances
// and flags, the parking and crash flags, the car's controls, the sound and
// the vehicle controller's globals) as a fresh process starts them. The game
// itself runs once per process; tests and the level runner play run after
// run in one, and call this between them.
void resetRunStatics();

} // namespace game
