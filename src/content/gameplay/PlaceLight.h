#pragma once
// Each mode's place at its own hour: Classic a sunny open lot in the late
// morning, Modern the plaza at golden hour, Cone hurdles an overcast
// training ground after rain, Challenge the port at dusk; and the port at
// night for the levels played at night (LevelData::night).

#include "engine/render/LightSet.h"

namespace content::gameplay {

// mode: 1 Classic .. 4 Challenge (game::modes); any other: Classic's.
engine::LightSet modeLight(int mode);
engine::LightSet nightLight();

// Street lamps and floodlights: sodium orange, brightness in the colour.
inline constexpr float kSodium[3] = {2.2f, 1.3f, 0.5f};

} // namespace content::gameplay
