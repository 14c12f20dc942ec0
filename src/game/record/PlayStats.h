#pragma once
// The player's figures over all play, kept in the record: metres driven
// ("StatDistance") and of them in reverse ("StatReverse"), seconds of
// level play ("StatSeconds"), parks ("StatParks"), three-star parks
// ("StatPerfect"), parks without a hit ("StatCleanParks"), hazards
// touched ("StatHits"), and three-star parks in a row now and at best
// ("StatPerfectRow", "StatBestPerfectRow"). Absent keys read 0.

#include "platform/KeyValueStore.h"
#include "platform/Services.h"

#include <cstdint>
#include <string>

namespace game {

struct PlayStats {
    std::int32_t distanceMetres = 0;
    std::int32_t reverseMetres = 0;
    std::int32_t seconds = 0;
    std::int32_t parks = 0;
    std::int32_t perfectParks = 0;
    std::int32_t cleanParks = 0;
    std::int32_t hits = 0;
    std::int32_t perfectRow = 0;
    std::int32_t bestPerfectRow = 0;
};

PlayStats readPlayStats(platform::KeyValueStore& store = platform::Services::store());

// A park with its stars (3: perfect, the row grows; fewer ends the row) and hits.
void recordPark(int stars, int hits, platform::KeyValueStore& store = platform::Services::store());
void recordHit(platform::KeyValueStore& store = platform::Services::store());
// Whole metres and seconds, added (each held within the 32-bit range).
void addDriving(std::int32_t metres, std::int32_t reverseMetres, std::int32_t seconds,
                platform::KeyValueStore& store = platform::Services::store());

// "1.2 km", "350 m"; "1 h 05 min", "12 min", "40 s".
std::string distanceText(std::int32_t metres);
std::string playTimeText(std::int32_t seconds);

} // namespace game
