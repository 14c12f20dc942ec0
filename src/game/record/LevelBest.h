#pragma once
// The best result of each level: the most stars earned in one park and the
// shortest time to the bay, kept under "BestStars" + n and "BestTime" + n
// (milliseconds of game time). Absent keys read 0: no stars yet, no time
// yet. A record from before these keys simply has none of them.

#include "platform/KeyValueStore.h"
#include "platform/Services.h"

#include <cstdint>
#include <string>

namespace game {

// "BestStars7", "BestTime7". Throw std::invalid_argument for a level below 1.
std::string bestStarsKey(int level);
std::string bestTimeKey(int level);

struct LevelBest {
    int stars = 0;          // 0 to 3
    std::int32_t timeMs = 0; // 0: never parked since the keys exist
};

LevelBest readLevelBest(int level, platform::KeyValueStore& store = platform::Services::store());

// Keeps the better of the stored and this park's figures, each on its own:
// more stars, a shorter time. Writes only what improves, and returns what
// is stored afterwards. Stars are held to 0..3; a time below 1 ms counts as 1 ms.
LevelBest recordLevelResult(int level, int stars, double seconds,
                            platform::KeyValueStore& store = platform::Services::store());

} // namespace game
