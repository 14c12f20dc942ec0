/*
 * Keeps two independent records for each level, stars and time, and merges every new result into
 * them. Both reading and recording bring values into range first, so the comparisons work on valid
 * figures.
 */
#include "game/record/LevelBest.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace game {

namespace {
std::string levelKey(const char* prefix, int level) {
    if (level < 1) throw std::invalid_argument("level " + std::to_string(level) + " has no record of its own");
    return prefix + std::to_string(level);
}

// The result is at least 1 because a stored 0 means no time yet: 0.0004 s rounds to 0 and is
// raised to 1.
std::int32_t toMs(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) return 1;
    const double ms = std::round(seconds * 1000.0);
    // Tested before the cast, since converting a double beyond the integer's range is undefined.
    if (ms >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
    return std::max<std::int32_t>(1, static_cast<std::int32_t>(ms));
}
} // namespace

std::string bestStarsKey(int level) { return levelKey("BestStars", level); }
std::string bestTimeKey(int level) { return levelKey("BestTime", level); }

LevelBest readLevelBest(int level, platform::KeyValueStore& store) {
    LevelBest best;
    best.stars = std::clamp<std::int32_t>(store.readInt(bestStarsKey(level)), 0, 3);
    best.timeMs = std::max<std::int32_t>(0, store.readInt(bestTimeKey(level)));
    return best;
}

LevelBest recordLevelResult(int level, int stars, double seconds, platform::KeyValueStore& store) {
    LevelBest best = readLevelBest(level, store);
    const int earned = std::clamp(stars, 0, 3);
    const std::int32_t ms = toMs(seconds);
    if (earned > best.stars) {
        best.stars = earned;
        store.writeInt(bestStarsKey(level), earned);
    }
    // An empty record needs its own test, as no time is below 0. Stored 2 stars and 30000 ms, then
    // 3 stars in 41.5 s, leaves 3 stars and 30000 ms.
    if (best.timeMs == 0 || ms < best.timeMs) {
        best.timeMs = ms;
        store.writeInt(bestTimeKey(level), ms);
    }
    return best;
}

} // namespace game
