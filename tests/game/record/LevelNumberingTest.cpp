/*
 * Checks the arithmetic that turns level numbers into bands, decides which levels and modes are
 * open, moves the progress on and picks the next level. One group of functions works on plain
 * numbers: band counts, a level and the progress. The other carries the same rules to a key-value
 * store, through LevelPlayed for progress and LEVELNUMBER and Mode for the chosen level. Store
 * tests also look at the memory store's write history, because the number and order of writes are
 * part of the contract. Levels and modes count from 1, and mode 0 stands for none.
 */
#include "game/record/LevelNumbering.h"

#include "game/record/PlayerRecord.h"
#include "sdk/store/MemoryStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

using namespace game;

namespace {

// Classic 1-20, Modern 21-40, Cone hurdles 41-75, Challenge 76-100: N = 100.
const BandCounts counts{20, 20, 35, 25};

} // namespace

// A band ends at the sum of the counts up to and including its own and starts one past the
// previous end. Cone hurdles ends at 20 + 20 + 35 = 75 and starts at 40 + 1 = 41.
TEST(LevelNumbering, BandEndsAreRunningSumsOfTheCounts) {
    EXPECT_EQ(bandEnd(counts, modes::Classic), 20);
    EXPECT_EQ(bandEnd(counts, modes::Modern), 40);
    EXPECT_EQ(bandEnd(counts, modes::ConeHurdles), 75);
    EXPECT_EQ(bandEnd(counts, modes::Challenge), 100);
    EXPECT_EQ(bandStart(counts, modes::Classic), 1);
    EXPECT_EQ(bandStart(counts, modes::Modern), 21);
    EXPECT_EQ(bandStart(counts, modes::ConeHurdles), 41);
    EXPECT_EQ(bandStart(counts, modes::Challenge), 76);
    EXPECT_EQ(levelCount(counts), 100);
    // One less than the level count: this is the highest progress a completion can record, as
    // finishing level 100 leaves progress alone.
    EXPECT_EQ(totalLevels(counts), 99);
    // Modes run from 1 to 4, and a band lookup on either side of that range throws instead of
    // returning a number that could pass for a level.
    EXPECT_THROW(bandEnd(counts, 0), std::invalid_argument);
    EXPECT_THROW(bandEnd(counts, 5), std::invalid_argument);
}

TEST(LevelNumbering, ModeOfLevel) {
    EXPECT_EQ(modeOfLevel(counts, 1), modes::Classic);
    EXPECT_EQ(modeOfLevel(counts, 20), modes::Classic);
    EXPECT_EQ(modeOfLevel(counts, 21), modes::Modern);
    EXPECT_EQ(modeOfLevel(counts, 75), modes::ConeHurdles);
    EXPECT_EQ(modeOfLevel(counts, 76), modes::Challenge);
    EXPECT_EQ(modeOfLevel(counts, 100), modes::Challenge);
    // Unlike the band lookups, a level outside 1 to 100 does not throw; it gives mode 0.
    EXPECT_EQ(modeOfLevel(counts, 101), 0);
    EXPECT_EQ(modeOfLevel(counts, 0), 0);
}

// Band ends follow the counts but unlock thresholds are constants, so the two can drift apart.
// With four bands of 10 the ends are 10, 20 and 30 against thresholds of 20, 40 and 75, and the
// agreement check has to report it.
TEST(LevelNumbering, ThresholdsAreFixedNotDerived) {
    const BandCounts odd{10, 10, 10, 10};
    EXPECT_FALSE(bandsAgreeWithThresholds(odd));
    EXPECT_TRUE(bandsAgreeWithThresholds(counts));
    // The thresholds stay 20/40/75 whatever the counts say.
    EXPECT_FALSE(isModeOpen(modes::Modern, 10));
    EXPECT_EQ(unlockThreshold(modes::Classic), 0);
    EXPECT_EQ(unlockThreshold(modes::Modern), 20);
    EXPECT_EQ(unlockThreshold(modes::ConeHurdles), 40);
    EXPECT_EQ(unlockThreshold(modes::Challenge), 75);
    EXPECT_EQ(unlockThreshold(5), -1);
}

TEST(LevelNumbering, FreshRecordAllowsLevelOneOfClassicOnly) {
    EXPECT_TRUE(isLevelSelectable(1, 0));
    EXPECT_FALSE(isLevelSelectable(2, 0));
    // Needs a lower bound of its own: 0 is within "one past progress" when progress is 0.
    EXPECT_FALSE(isLevelSelectable(0, 0));
    EXPECT_TRUE(isModeOpen(modes::Classic, 0));
    EXPECT_FALSE(isModeOpen(modes::Modern, 0));
    EXPECT_FALSE(isModeOpen(modes::ConeHurdles, 0));
    EXPECT_FALSE(isModeOpen(modes::Challenge, 0));
    // Unknown modes stay closed at any progress. The threshold for mode 5 is -1, so a bare
    // "progress >= threshold" comparison would let it through.
    EXPECT_FALSE(isModeOpen(0, 1000));
    EXPECT_FALSE(isModeOpen(5, 1000));
}

TEST(LevelNumbering, LevelSelectableUpToOnePastProgress) {
    EXPECT_TRUE(isLevelSelectable(13, 12));
    EXPECT_FALSE(isLevelSelectable(14, 12));
    EXPECT_TRUE(isLevelSelectable(14, 13));
    EXPECT_TRUE(isLevelSelectable(1, 99));
    EXPECT_TRUE(isLevelSelectable(100, 99)); // N - 1 opens the last level
    // Adding 1 to this progress would overflow a signed 32-bit integer, so the limit has to be
    // compared in a form that avoids the sum.
    EXPECT_TRUE(isLevelSelectable(INT32_MAX, INT32_MAX)); // no overflow
}

// Each mode is tried one short of its threshold and exactly on it, so the comparison must include
// the threshold itself.
TEST(LevelNumbering, ModeUnlocks) {
    EXPECT_FALSE(isModeOpen(modes::Modern, 19));
    EXPECT_TRUE(isModeOpen(modes::Modern, 20));
    EXPECT_FALSE(isModeOpen(modes::ConeHurdles, 39));
    EXPECT_TRUE(isModeOpen(modes::ConeHurdles, 40));
    EXPECT_FALSE(isModeOpen(modes::Challenge, 74));
    EXPECT_TRUE(isModeOpen(modes::Challenge, 75));
}

// A completion gives new progress only when the level is at least the old progress and at most the
// total of 99; an empty result means there is nothing to write.
TEST(LevelNumbering, ProgressAtCompletion) {
    const int total = totalLevels(counts); // 99
    EXPECT_EQ(progressAfterCompletion(13, 12, total), 13);
    EXPECT_EQ(progressAfterCompletion(5, 12, total), std::nullopt); // a replay never lowers it
    EXPECT_EQ(progressAfterCompletion(12, 12, total), 12);          // n >= p writes again
    EXPECT_EQ(progressAfterCompletion(1, 0, total), 1);
    EXPECT_EQ(progressAfterCompletion(99, 98, total), 99);
    EXPECT_EQ(progressAfterCompletion(100, 99, total), std::nullopt); // the last level: unchanged
    // The upper limit holds by itself, even when the old progress is far below the level.
    EXPECT_EQ(progressAfterCompletion(100, 0, total), std::nullopt);
}

TEST(LevelNumbering, CompletingLevel20OpensModern) {
    sdk::MemoryStore store;
    store.writeInt(keys::LevelPlayed, 19);
    EXPECT_FALSE(isModeOpen(modes::Modern, store.readInt(keys::LevelPlayed)));
    EXPECT_EQ(recordLevelCompleted(20, totalLevels(counts), store), 20);
    EXPECT_TRUE(isModeOpen(modes::Modern, store.readInt(keys::LevelPlayed)));
}

TEST(LevelNumbering, RecordingLevelsThroughTheStore) {
    sdk::MemoryStore store;
    store.writeInt(keys::LevelPlayed, 12);
    EXPECT_EQ(recordLevelCompleted(13, 99, store), 13);
    EXPECT_EQ(store.readInt(keys::LevelPlayed), 13);
    EXPECT_TRUE(isLevelSelectable(14, store.readInt(keys::LevelPlayed)));

    store.writeInt(keys::LevelPlayed, 12);
    // Taken after the set-up write, so the comparison below counts only what the recording call
    // adds.
    const auto before = store.history().size();
    EXPECT_EQ(recordLevelCompleted(5, 99, store), std::nullopt);
    EXPECT_EQ(store.readInt(keys::LevelPlayed), 12);
    EXPECT_EQ(store.history().size(), before); // nothing written

    store.writeInt(keys::LevelPlayed, 99);
    EXPECT_EQ(recordLevelCompleted(100, 99, store), std::nullopt);
    EXPECT_EQ(store.readInt(keys::LevelPlayed), 99);
}

TEST(LevelNumbering, NextWithinAMode) {
    NextLevel next = nextLevel(5, modes::Classic, counts);
    EXPECT_EQ(next.levelNumber, 6);
    // An empty mode means the stored Mode stays valid; a value appears only when the next level
    // lies in another band.
    EXPECT_EQ(next.mode, std::nullopt);
    EXPECT_FALSE(next.backToMenu);
    next = nextLevel(80, modes::Challenge, counts);
    EXPECT_EQ(next.levelNumber, 81);
    EXPECT_EQ(next.mode, std::nullopt);
    EXPECT_FALSE(next.backToMenu);
}

TEST(LevelNumbering, NextAfterLastClassicMovesToModern) {
    NextLevel next = nextLevel(20, modes::Classic, counts);
    EXPECT_EQ(next.levelNumber, 21);
    EXPECT_EQ(next.mode, modes::Modern);
    EXPECT_FALSE(next.backToMenu);

    sdk::MemoryStore store;
    store.writeInt(keys::LEVELNUMBER, 20);
    store.writeInt(keys::Mode, 1);
    advanceToNextLevel(20, modes::Classic, counts, store);
    EXPECT_EQ(store.readInt(keys::LEVELNUMBER), 21);
    EXPECT_EQ(store.readInt(keys::Mode), 2);
    // LEVELNUMBER first, then Mode.
    ASSERT_GE(store.history().size(), 2u);
    // The history also holds the two set-up writes, so the order is read from its last two
    // entries.
    EXPECT_EQ(store.history()[store.history().size() - 2].first, "LEVELNUMBER");
    EXPECT_EQ(store.history().back().first, "Mode");
}

TEST(LevelNumbering, NextAfterLastOfModernAndConeHurdles) {
    EXPECT_EQ(nextLevel(40, modes::Modern, counts).mode, modes::ConeHurdles);
    EXPECT_EQ(nextLevel(40, modes::Modern, counts).levelNumber, 41);
    EXPECT_EQ(nextLevel(75, modes::ConeHurdles, counts).mode, modes::Challenge);
    EXPECT_EQ(nextLevel(75, modes::ConeHurdles, counts).levelNumber, 76);
}

TEST(LevelNumbering, NextAfterLastChallengeWritesNothing) {
    NextLevel next = nextLevel(100, modes::Challenge, counts);
    EXPECT_TRUE(next.backToMenu);
    EXPECT_EQ(next.levelNumber, std::nullopt);
    EXPECT_EQ(next.mode, std::nullopt);

    sdk::MemoryStore store;
    store.writeInt(keys::LEVELNUMBER, 100);
    store.writeInt(keys::Mode, 4);
    const auto before = store.history().size();
    EXPECT_TRUE(advanceToNextLevel(100, modes::Challenge, counts, store).backToMenu);
    EXPECT_EQ(store.history().size(), before);
    EXPECT_EQ(store.readInt(keys::LEVELNUMBER), 100);
    EXPECT_EQ(store.readInt(keys::Mode), 4);
}

TEST(LevelNumbering, NextWithNoModeThrows) {
    // Mode 0 is what an out-of-range level yields, so it must not be taken as a band here.
    EXPECT_THROW(nextLevel(1, 0, counts), std::invalid_argument);
}

// "next" steps over levels that cannot be played, across a band's end too,
// and gives up (back to the menu) when nothing playable is left.
TEST(LevelNumbering, NextStepsOverUnplayableLevels) {
    const BandCounts c{20, 20, 35, 25};
    // One finished level with its mode, the levels that cannot be played, and the expected answer.
    // newMode is set only when the level reached lies outside the starting mode's band.
    struct Case {
        int n, mode;
        std::vector<int> broken;
        std::optional<int> level, newMode;
        bool menu;
        std::vector<int> skipped;
    };
    const Case cases[] = {
        {7, 1, {}, 8, std::nullopt, false, {}},
        {7, 1, {8}, 9, std::nullopt, false, {8}},
        {7, 1, {8, 9, 10}, 11, std::nullopt, false, {8, 9, 10}},
        {19, 1, {20}, 21, 2, false, {20}},      // the skip crosses into Modern
        {20, 1, {21, 22}, 23, 2, false, {21, 22}}, // Modern's first levels broken
        {40, 2, {41}, 42, 3, false, {41}},
        {98, 4, {99, 100}, std::nullopt, std::nullopt, true, {99, 100}}, // nothing left
        {100, 4, {}, std::nullopt, std::nullopt, true, {}},              // the very last level
        {74, 3, {75}, 76, 4, false, {75}},
    };
    for (const Case& k : cases) {
        std::vector<int> skipped;
        const auto broken = [&](int n) { return std::find(k.broken.begin(), k.broken.end(), n) != k.broken.end(); };
        // Levels stepped over are reported in ascending order, even when the search ends at the
        // menu: after 98 with 99 and 100 broken, both are listed and no level is returned.
        const NextLevel next = nextPlayableLevel(k.n, k.mode, c, broken, &skipped);
        EXPECT_EQ(next.levelNumber, k.level) << "after " << k.n;
        EXPECT_EQ(next.mode, k.newMode) << "after " << k.n;
        EXPECT_EQ(next.backToMenu, k.menu) << "after " << k.n;
        EXPECT_EQ(skipped, k.skipped) << "after " << k.n;
    }
}

TEST(LevelNumbering, UnplayableLevelsCountAsPassedForUnlocking) {
    const auto broken = [](std::vector<int> b) {
        // The list is captured by copy because the returned predicate outlives the parameter b.
        return [b](int n) { return std::find(b.begin(), b.end(), n) != b.end(); };
    };
    EXPECT_EQ(progressPastUnplayable(7, 100, broken({})), 7);
    EXPECT_EQ(progressPastUnplayable(7, 100, broken({8})), 8) << "level 9 opens";
    // From 7 the run takes in 8 and 9, then stops at the playable 10, so 11 is not reached and the
    // result is 9.
    EXPECT_EQ(progressPastUnplayable(7, 100, broken({8, 9, 11})), 9) << "a playable 10 stops the run";
    EXPECT_EQ(progressPastUnplayable(7, 100, broken({5, 6})), 7) << "behind the progress changes nothing";
    EXPECT_EQ(progressPastUnplayable(0, 100, broken({1})), 1);
    EXPECT_EQ(progressPastUnplayable(19, 100, broken({20})), 20) << "Modern opens";
    // The limit here is the full count of 100, not the 99 that caps progress after a completion.
    EXPECT_EQ(progressPastUnplayable(98, 100, broken({99, 100})), 100) << "never past the grid";
    // Progress already beyond the grid is brought down to the level count.
    EXPECT_EQ(progressPastUnplayable(250, 100, broken({})), 100);
}

TEST(LevelNumbering, FirstRunDefaultsInOrder) {
    const auto& d = firstRunDefaults();
    // Asserted, not expected, because the lines below index all five entries.
    ASSERT_EQ(d.size(), 5u);
    EXPECT_EQ(d[0].key, "sound");
    EXPECT_EQ(d[1].key, "sfx");
    EXPECT_EQ(d[2].key, "GAMESTART");
    EXPECT_EQ(d[3].key, "Car0");
    EXPECT_EQ(d[4].key, "CurrentPlayer");
    EXPECT_EQ(d[0].value, 1);
    EXPECT_EQ(d[1].value, 1);
    EXPECT_EQ(d[2].value, 1);
    EXPECT_EQ(d[3].value, 1);
    EXPECT_EQ(d[4].value, 0);
}

TEST(LevelNumbering, FreshRecordGetsTheFiveDefaultsOnce) {
    sdk::MemoryStore store;
    EXPECT_TRUE(writeFirstRunDefaults(store));
    ASSERT_EQ(store.history().size(), 5u);
    EXPECT_EQ(store.history()[0], (std::pair<std::string, std::int32_t>{"sound", 1}));
    EXPECT_EQ(store.history()[1], (std::pair<std::string, std::int32_t>{"sfx", 1}));
    EXPECT_EQ(store.history()[2], (std::pair<std::string, std::int32_t>{"GAMESTART", 1}));
    EXPECT_EQ(store.history()[3], (std::pair<std::string, std::int32_t>{"Car0", 1}));
    EXPECT_EQ(store.history()[4], (std::pair<std::string, std::int32_t>{"CurrentPlayer", 0}));
    // Everything else stays absent and reads 0.
    for (auto key : {keys::Coins, keys::LevelPlayed, keys::CONTROLS, keys::Mode, keys::LEVELNUMBER, keys::Rated})
        EXPECT_FALSE(store.contains(key)) << key;
    EXPECT_EQ(store.readInt(keys::Coins), 0);
    EXPECT_TRUE(isLevelSelectable(1, store.readInt(keys::LevelPlayed)));
    EXPECT_FALSE(isLevelSelectable(2, store.readInt(keys::LevelPlayed)));

    // A second call reports false and adds no writes, so values already in the record are not put
    // back to their defaults.
    EXPECT_FALSE(writeFirstRunDefaults(store));
    EXPECT_EQ(store.history().size(), 5u);
}
