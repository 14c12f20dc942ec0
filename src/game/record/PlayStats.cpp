/*
 * Keeps running totals of play in the store and formats distance and time for display. Every
 * increase goes through one helper that holds the total in range, while the perfect row can also
 * be reset and its best value is raised separately.
 */
#include "game/record/PlayStats.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace game {
namespace {

void add(std::string_view key, std::int64_t amount, platform::KeyValueStore& store) {
    // Zero and negative amounts are dropped, so a total cannot be lowered through here.
    if (amount <= 0) return;
    // The sum is made in 64 bits so that it cannot wrap before the cap: 2147483600 + 100 is stored
    // as 2147483647. A negative stored value counts as 0.
    const std::int64_t v = std::min<std::int64_t>(std::max<std::int32_t>(0, store.readInt(key)) + amount,
                                                  std::numeric_limits<std::int32_t>::max());
    store.writeInt(key, static_cast<std::int32_t>(v));
}

} // namespace

PlayStats readPlayStats(platform::KeyValueStore& store) {
    auto at = [&](std::string_view k) { return std::max<std::int32_t>(0, store.readInt(k)); };
    // The values fill PlayStats by position, so this order must match the order of its fields.
    return {at("StatDistance"), at("StatReverse"), at("StatSeconds"), at("StatParks"), at("StatPerfect"),
            at("StatCleanParks"), at("StatHits"), at("StatPerfectRow"), at("StatBestPerfectRow")};
}

void recordPark(int stars, int hits, platform::KeyValueStore& store) {
    add("StatParks", 1, store);
    if (hits <= 0) add("StatCleanParks", 1, store);
    if (stars >= 3) {
        add("StatPerfect", 1, store);
        add("StatPerfectRow", 1, store);
        // Read after the increase, so this park counts: row 4 and best 4 both become 5. A two-star
        // park then resets the row to 0 and leaves best at 5.
        const std::int32_t row = store.readInt("StatPerfectRow");
        if (row > store.readInt("StatBestPerfectRow")) store.writeInt("StatBestPerfectRow", row);
    } else if (store.readInt("StatPerfectRow") != 0) {
        store.writeInt("StatPerfectRow", 0);
    }
}

void recordHit(platform::KeyValueStore& store) { add("StatHits", 1, store); }

void addDriving(std::int32_t metres, std::int32_t reverseMetres, std::int32_t seconds, platform::KeyValueStore& store) {
    add("StatDistance", metres, store);
    add("StatReverse", reverseMetres, store);
    add("StatSeconds", seconds, store);
}

std::string distanceText(std::int32_t metres) {
    char out[32];
    if (metres < 1000) std::snprintf(out, sizeof out, "%d m", static_cast<int>(metres));
    else std::snprintf(out, sizeof out, "%.1f km", metres / 1000.0);
    return out;
}

std::string playTimeText(std::int32_t seconds) {
    char out[32];
    // Division drops the remainder: 119 s shows "1 min", and 3900 s gives 1 hour and 65 % 60 = 5,
    // "1 h 05 min".
    if (seconds < 60) std::snprintf(out, sizeof out, "%d s", static_cast<int>(seconds));
    else if (seconds < 3600) std::snprintf(out, sizeof out, "%d min", static_cast<int>(seconds / 60));
    else std::snprintf(out, sizeof out, "%d h %02d min", static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60));
    return out;
}

} // namespace game
