#include "game/record/LevelBest.h"

#include "game/record/PlayerRecord.h"
#include "sdk/store/SqliteStore.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using namespace game;

TEST(LevelBestKeys, NamedByLevel) {
    EXPECT_EQ(bestStarsKey(7), "BestStars7");
    EXPECT_EQ(bestTimeKey(100), "BestTime100");
    EXPECT_THROW(bestStarsKey(0), std::invalid_argument);
}

// Each figure keeps its own best: a slower three-star park does not spoil
// an earlier quick one, and a quicker messy one does not lose the stars.
TEST(LevelBest, KeptAcrossARestartOfTheRealSaveFile) {
    testsupport::TempDir dir{"level-best"};
    {
        sdk::SqliteStore save(dir.path());
        struct Park { int stars; double seconds; int wantStars; int wantMs; } parks[] = {
            {2, 20.0, 2, 20000},
            {3, 25.5, 3, 20000}, // more stars, slower: stars rise, the time stays
            {1, 12.34, 3, 12340}, // quicker, fewer stars: the time falls, the stars stay
            {0, 30.0, 3, 12340},
            {5, -1.0, 3, 1},      // held to 3 stars and at least 1 ms
        };
        for (const Park& p : parks) {
            const LevelBest b = recordLevelResult(4, p.stars, p.seconds, save);
            EXPECT_EQ(b.stars, p.wantStars) << p.stars << " stars in " << p.seconds << " s";
            EXPECT_EQ(b.timeMs, p.wantMs) << p.stars << " stars in " << p.seconds << " s";
        }
        recordLevelResult(9, 1, 40.0, save);
    }
    sdk::SqliteStore again(dir.path());
    EXPECT_EQ(again.readInt("BestStars4"), 3);
    EXPECT_EQ(again.readInt("BestTime4"), 1);
    const LevelBest nine = readLevelBest(9, again);
    EXPECT_EQ(nine.stars, 1);
    EXPECT_EQ(nine.timeMs, 40000);
    const LevelBest never = readLevelBest(5, again);
    EXPECT_EQ(never.stars, 0);
    EXPECT_EQ(never.timeMs, 0);
}

// A save of the format before these keys: it opens with every value as it
// was, reads no best for any level, and gains the keys at the next park.
TEST(LevelBest, AnOlderRecordOpensUnchangedAndGainsTheKeys) {
    testsupport::TempDir dir{"level-best-old"};
    const std::pair<const char*, int> old[] = {{"GAMESTART", 1}, {"sound", 1}, {"sfx", 0}, {"Coins", 870},
                                               {"Car0", 1}, {"Car2", 1}, {"CurrentPlayer", 2}, {"Mode", 1},
                                               {"LEVELNUMBER", 6}, {"LevelPlayed", 5}, {"CameraView", 1}};
    {
        sdk::SqliteStore save(dir.path());
        for (const auto& [k, v] : old) save.writeInt(k, v);
    }
    {
        sdk::SqliteStore save(dir.path());
        for (const auto& [k, v] : old) EXPECT_EQ(save.readInt(k), v) << k;
        for (int n = 1; n <= 6; ++n) EXPECT_EQ(readLevelBest(n, save).timeMs, 0) << n;
        recordLevelResult(6, 2, 31.0, save);
    }
    sdk::SqliteStore again(dir.path());
    for (const auto& [k, v] : old) EXPECT_EQ(again.readInt(k), v) << k;
    EXPECT_EQ(again.readInt("BestStars6"), 2);
    EXPECT_EQ(again.readInt("BestTime6"), 31000);
}
