#pragma once
// The global level numbering that ties "LEVELNUMBER", "LevelPlayed" and
// "Mode" together. Levels of all modes form one sequence from 1; each mode
// owns one contiguous band: Classic, Modern, Cone hurdles, Challenge.
//
// The pure functions take values; the thin helpers at the end read and write
// a store with them.

#include "platform/KeyValueStore.h"
#include "platform/Services.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace game {

namespace modes {
inline constexpr int Classic = 1;
inline constexpr int Modern = 2;
inline constexpr int ConeHurdles = 3;
inline constexpr int Challenge = 4;
} // namespace modes

// Mode-unlock thresholds on "LevelPlayed". Fixed numbers, not derived from
// the band counts: they presume Classic 1-20, Modern 21-40, Cone hurdles 41-75.
inline constexpr int ModernUnlock = 20;
inline constexpr int ConeHurdlesUnlock = 40;
inline constexpr int ChallengeUnlock = 75;

// The four band sizes, configuration of the menu scene.
struct BandCounts {
    int classicTotalLevel = 0;
    int modernTotalLevel = 0;
    int ConeHurdels_TotalLevel = 0;
    int challange_TotalLevel = 0;
};

// Last level number of mode m's band: the sum of the counts of modes 1 to m.
// Throws std::invalid_argument for a mode outside 1..4.
int bandEnd(const BandCounts& counts, int mode);
// First level number of mode m's band.
int bandStart(const BandCounts& counts, int mode);
// N, the number of levels of all modes.
int levelCount(const BandCounts& counts);
// The menu's totalLevels: the lockable levels, N - 1 (level 1 has no lock).
int totalLevels(const BandCounts& counts);
// The mode whose band holds level n; 0 when n is outside every band.
int modeOfLevel(const BandCounts& counts, int n);
// True when the counts agree with the fixed thresholds (20, 20, 35, and at
// least one Challenge level).
bool bandsAgreeWithThresholds(const BandCounts& counts);

// "LevelPlayed" that opens a mode; 0 for Classic; -1 for no such mode.
int unlockThreshold(int mode);

// Level n (1-based) may be selected when n <= p + 1, p being "LevelPlayed".
bool isLevelSelectable(int n, int levelPlayed);
// Classic is always open; Modern from 20, Cone hurdles from 40, Challenge from 75.
bool isModeOpen(int mode, int levelPlayed);

// Progress at the completion of level n: the new "LevelPlayed" to write, or
// nothing. Nothing when n > totalLevels (the last level: N - 1 already opens
// it) or when n < p (a replay never lowers the value).
std::optional<int> progressAfterCompletion(int n, int levelPlayed, int totalLevels);

// What the "next" command writes after level n of mode m.
struct NextLevel {
    std::optional<int> levelNumber; // new "LEVELNUMBER", when written
    std::optional<int> mode;        // new "Mode", when play crosses into the next mode
    bool backToMenu = false;        // after the last Challenge level: nothing written
};
// Throws std::invalid_argument for a mode outside 1..4.
NextLevel nextLevel(int n, int mode, const BandCounts& counts);

// Levels whose file cannot be used (true: level n cannot be played).
using Unplayable = std::function<bool(int)>;

// "next" after level n of mode m, stepping over every level that cannot be
// played (they go into `skipped`, in order): the first playable level
// after n, with the mode it lies in when that is another one. backToMenu
// when none is left (after the very last level `skipped` stays empty).
NextLevel nextPlayableLevel(int n, int mode, const BandCounts& counts, const Unplayable& unplayable,
                            std::vector<int>* skipped = nullptr);
// The progress that opens the level grid: "LevelPlayed" p counted on past
// every level after it that cannot be played, so such a level does not bar
// the levels behind it; at most `levels` (the grid's length).
int progressPastUnplayable(int levelPlayed, int levels, const Unplayable& unplayable);

struct RecordValue {
    std::string_view key;
    std::int32_t value;
};
// The first-run defaults, in the order they are written.
const std::array<RecordValue, 5>& firstRunDefaults();

// --- Helpers that apply the rules to a store -------------------------------

// When "GAMESTART" reads 0, writes the first-run defaults in order and
// returns true; otherwise writes nothing.
bool writeFirstRunDefaults(platform::KeyValueStore& store = platform::Services::store());
// Records the completion of level n; returns the "LevelPlayed" written, if any.
std::optional<int> recordLevelCompleted(int n, int totalLevels,
                                        platform::KeyValueStore& store = platform::Services::store());
// Writes what nextLevel says and returns it.
NextLevel advanceToNextLevel(int n, int mode, const BandCounts& counts,
                             platform::KeyValueStore& store = platform::Services::store());

} // namespace game
