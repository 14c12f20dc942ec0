/*
 * Works out mode bands, unlocks and the step to the next level from running sums of the four band
 * sizes. bandEnd is the base: band starts, the level total, the mode lookup and nextLevel all
 * build on it. The rules themselves touch no store; the helpers at the end read the stored values,
 * apply a rule and write its result.
 */
#include "game/record/LevelNumbering.h"

#include "game/record/PlayerRecord.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace game {
namespace {

// Keeps bandEnd's loop inside its four-element array.
void requireMode(int mode) {
    if (mode < modes::Classic || mode > modes::Challenge)
        throw std::invalid_argument("mode " + std::to_string(mode) + " is not 1 to 4");
}

} // namespace

int bandEnd(const BandCounts& counts, int mode) {
    requireMode(mode);
    const int sizes[] = {counts.classicTotalLevel, counts.modernTotalLevel, counts.ConeHurdels_TotalLevel,
                         counts.challange_TotalLevel};
    int end = 0;
    // With sizes 20, 20 and 35, mode 3 sums to 75, and bandStart for mode 3 is 40 + 1 = 41.
    for (int m = 1; m <= mode; ++m) end += sizes[m - 1];
    return end;
}

int bandStart(const BandCounts& counts, int mode) {
    requireMode(mode);
    return mode == modes::Classic ? 1 : bandEnd(counts, mode - 1) + 1;
}

int levelCount(const BandCounts& counts) { return bandEnd(counts, modes::Challenge); }

int totalLevels(const BandCounts& counts) { return levelCount(counts) - 1; }

int modeOfLevel(const BandCounts& counts, int n) {
    if (n < 1) return 0;
    // The first band whose end reaches n wins. An empty band is passed over, because its end
    // equals the one before it.
    for (int m = modes::Classic; m <= modes::Challenge; ++m)
        if (n <= bandEnd(counts, m)) return m;
    return 0;
}

bool bandsAgreeWithThresholds(const BandCounts& counts) {
    // Each threshold must be the last level of the band before it, so that completing level 20,
    // which stores 20, opens Modern exactly when its first level, 21, becomes selectable.
    return bandEnd(counts, modes::Classic) == ModernUnlock && bandEnd(counts, modes::Modern) == ConeHurdlesUnlock &&
           bandEnd(counts, modes::ConeHurdles) == ChallengeUnlock && counts.challange_TotalLevel >= 1;
}

int unlockThreshold(int mode) {
    switch (mode) {
    case modes::Classic: return 0;
    case modes::Modern: return ModernUnlock;
    case modes::ConeHurdles: return ConeHurdlesUnlock;
    case modes::Challenge: return ChallengeUnlock;
    default: return -1;
    }
}

bool isLevelSelectable(int n, int levelPlayed) {
    // n - 1 <= p rather than n <= p + 1: no overflow at the largest p.
    return n >= 1 && n - 1 <= levelPlayed;
}

bool isModeOpen(int mode, int levelPlayed) {
    int threshold = unlockThreshold(mode);
    // Without the test for a negative threshold, an unknown mode's -1 would count as open for any
    // progress from -1 up.
    return threshold >= 0 && levelPlayed >= threshold;
}

std::optional<int> progressAfterCompletion(int n, int levelPlayed, int totalLevels) {
    // With 80 levels totalLevels is 79: completing 79 stores 79, which already makes 80
    // selectable, and completing 80 stores nothing.
    if (n > totalLevels) return std::nullopt;
    if (n >= levelPlayed) return n;
    return std::nullopt;
}

NextLevel nextLevel(int n, int mode, const BandCounts& counts) {
    const int end = bandEnd(counts, mode); // throws for a mode outside 1..4
    NextLevel next;
    if (mode == modes::Challenge) {
        if (n < end) next.levelNumber = n + 1;
        else next.backToMenu = true;
        return next;
    }
    next.levelNumber = n + 1;
    // Level 19 of a 20-level Classic band leads to 20 with no mode set; level 20 leads to 21 and
    // sets mode 2.
    if (n >= end) next.mode = mode + 1;
    return next;
}

NextLevel nextPlayableLevel(int n, int mode, const BandCounts& counts, const Unplayable& unplayable,
                            std::vector<int>* skipped) {
    NextLevel next = nextLevel(n, mode, counts);
    int at = mode;
    // Each turn moves one level on, and `at` follows the band so that the right end is tested. If
    // 21 and 22 are unplayable after level 20, the result is level 23 with mode 2 kept from the
    // first step.
    while (!next.backToMenu && next.levelNumber && unplayable && unplayable(*next.levelNumber)) {
        if (skipped) skipped->push_back(*next.levelNumber);
        at = next.mode.value_or(at);
        const NextLevel after = nextLevel(*next.levelNumber, at, counts);
        if (after.backToMenu) return after;
        next.levelNumber = after.levelNumber;
        if (after.mode) next.mode = after.mode;
    }
    return next;
}

int progressPastUnplayable(int levelPlayed, int levels, const Unplayable& unplayable) {
    // With 80 levels, progress 20 and levels 21 and 22 unplayable, the count runs on to 22, which
    // makes 23 selectable. The bound is tested before the callback, so it is not asked about a
    // level past the grid.
    int p = std::clamp(levelPlayed, 0, std::max(levels, 0));
    while (unplayable && p < levels && unplayable(p + 1)) ++p;
    return p;
}

const std::array<RecordValue, 5>& firstRunDefaults() {
    static const std::array<RecordValue, 5> defaults{{
        {keys::sound, 1},
        {keys::sfx, 1},
        {keys::GAMESTART, 1},
        {"Car0", 1},
        {keys::CurrentPlayer, 0},
    }};
    return defaults;
}

bool writeFirstRunDefaults(platform::KeyValueStore& store) {
    if (store.readInt(keys::GAMESTART) != 0) return false;
    for (const RecordValue& v : firstRunDefaults()) store.writeInt(v.key, v.value);
    return true;
}

std::optional<int> recordLevelCompleted(int n, int totalLevels, platform::KeyValueStore& store) {
    std::optional<int> progress = progressAfterCompletion(n, store.readInt(keys::LevelPlayed), totalLevels);
    if (progress) store.writeInt(keys::LevelPlayed, *progress);
    return progress;
}

NextLevel advanceToNextLevel(int n, int mode, const BandCounts& counts, platform::KeyValueStore& store) {
    // Computed before any write, so a bad mode throws with the store untouched. "Mode" is written
    // only when play crosses into another band.
    NextLevel next = nextLevel(n, mode, counts);
    if (next.levelNumber) store.writeInt(keys::LEVELNUMBER, *next.levelNumber);
    if (next.mode) store.writeInt(keys::Mode, *next.mode);
    return next;
}

} // namespace game
