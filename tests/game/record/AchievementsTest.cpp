#include "game/record/Achievements.h"

#include "game/record/PlayStats.h"
#include "sdk/store/MemoryStore.h"

#include <gtest/gtest.h>

using namespace game;

namespace {
AchievementFacts facts() {
    AchievementFacts f;
    f.carCount = 3;
    f.bands = {2, 2, 2, 2}; // a small game: eight levels
    return f;
}
int indexOf(const char* title) {
    for (std::size_t i = 0; i < achievements().size(); ++i)
        if (std::string(achievements()[i].title) == title) return static_cast<int>(i);
    ADD_FAILURE() << title;
    return 0;
}
} // namespace

TEST(Achievements, AboutTwentyWithGoalsAndCoins) {
    EXPECT_GE(achievements().size(), 18u);
    for (const Achievement& a : achievements()) {
        EXPECT_GT(a.coins, 0) << a.title;
        EXPECT_GE(a.goal, 0) << a.title;
    }
}

// Each measure on a small record: earned exactly when its goal is met, once,
// and paid once.
TEST(Achievements, EarnedAtTheGoalOnceAndPaidOnce) {
    sdk::MemoryStore store;
    EXPECT_TRUE(earnAchievements(facts(), store).empty());
    // Four perfect parks, a messy one (the row ends), then five in a row.
    for (int stars : {3, 3, 3, 3, 1, 3, 3, 3, 3}) recordPark(stars, stars == 3 ? 0 : 2, store);
    EXPECT_EQ(achievementProgress(indexOf("ON A ROLL"), facts(), store), 4);
    recordPark(3, 0, store);
    const auto earned = earnAchievements(facts(), store);
    EXPECT_NE(std::find(earned.begin(), earned.end(), indexOf("ON A ROLL")), earned.end());
    EXPECT_NE(std::find(earned.begin(), earned.end(), indexOf("REGULAR")), earned.end()); // 10 parks
    EXPECT_EQ(std::find(earned.begin(), earned.end(), indexOf("CLEAN SHEET")), earned.end()); // 9 clean
    EXPECT_TRUE(earnAchievements(facts(), store).empty()); // never twice

    // The Classic band of this game is levels 1 and 2; the last level of the
    // game (8) raises no progress, its best counts.
    store.writeInt("LevelPlayed", 2);
    store.writeInt("BestTime7", 5000);
    store.writeInt("BestTime8", 6000);
    EXPECT_EQ(achievementProgress(indexOf("CLASSIC DONE"), facts(), store), 2);
    EXPECT_EQ(achievementProgress(indexOf("CHAMPION"), facts(), store), 2);
    EXPECT_EQ(achievementProgress(indexOf("MODERN DONE"), facts(), store), 0);

    // Every car of three, a paint bought, a reverse kilometre.
    for (const char* k : {"Car0", "Car1", "Car2"}) store.writeInt(k, 1);
    store.writeInt("PaintsOwned1", 1 << 3);
    addDriving(1500, 1000, 60, store);
    const auto more = earnAchievements(facts(), store);
    for (const char* t : {"CLASSIC DONE", "CHAMPION", "SECOND CAR", "FULL GARAGE", "FRESH PAINT", "BACKWARDS"})
        EXPECT_NE(std::find(more.begin(), more.end(), indexOf(t)), more.end()) << t;
    EXPECT_EQ(std::find(more.begin(), more.end(), indexOf("NEW RIMS")), more.end());

    store.writeInt("Coins", 10);
    const int garage = indexOf("FULL GARAGE");
    EXPECT_EQ(collectAchievement(garage, store), achievements()[garage].coins);
    EXPECT_EQ(collectAchievement(garage, store), 0);
    EXPECT_EQ(collectAchievement(indexOf("NEW RIMS"), store), 0); // open: nothing to take
    EXPECT_EQ(store.readInt("Coins"), 10 + achievements()[garage].coins);
    EXPECT_EQ(achievementState(garage, store), AchievementState::Paid);
}
