#include "game/record/DailyReward.h"

#include "sdk/store/MemoryStore.h"

#include <gtest/gtest.h>

using namespace game;

TEST(DailyRewardDays, DatesReadAsDayNumbersAndBack) {
    const struct { const char* text; std::optional<int> day; } cases[] = {
        {"1970-01-02", 1},   {"2027-01-04", 20822}, {"2028-02-29", 21243}, {"9999-12-31", 2932896},
        {"2027-02-29", {}},  {"2027-13-01", {}},        {"2027-00-10", {}},    {"1969-12-31", {}},
        {"2027-1-04", {}},   {"2027/01/04", {}},        {"20270104", {}},      {"2027-01-04x", {}},
        {"+027-01-04", {}},  {"", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseDay(c.text), c.day) << c.text;
        if (c.day) EXPECT_EQ(dayText(*c.day), c.text);
    }
}

// The streak's coins, and the day a card is owed: the rule the menu's card
// follows, on a few days the e2e week does not meet.
TEST(DailyReward, CoinsRiseOverTheWeekAndHold) {
    const int want[] = {50, 50, 75, 100, 125, 150, 200, 300, 300, 300};
    for (int d = 0; d < 10; ++d) EXPECT_EQ(dailyRewardCoins(d), want[d]) << d;
}

TEST(DailyReward, NothingOwedTwiceForADayWhateverTheClockDoes) {
    sdk::MemoryStore store;
    store.writeInt("DailyLastDay", 100);
    EXPECT_EQ(collectDailyReward(101, store)->coins, 50);
    EXPECT_EQ(collectDailyReward(101, store), std::nullopt);
    // Back two days: a set-back, not a far clock; nothing until after day 101.
    settleDailyClock(99, store);
    EXPECT_EQ(dailyRewardDue(99, store), std::nullopt);
    EXPECT_EQ(store.readInt("DailyLastDay"), 101);
    EXPECT_EQ(collectDailyReward(102, store)->streakDay, 2);
    // Far ahead and back, then the far day comes round: paid once only, and
    // the streak runs through it.
    EXPECT_EQ(collectDailyReward(500, store)->streakDay, 1);
    settleDailyClock(103, store);
    EXPECT_EQ(dailyRewardDue(103, store), std::nullopt);
    for (int d = 104; d < 500; ++d) {
        settleDailyClock(d, store);
        ASSERT_TRUE(collectDailyReward(d, store)) << d;
    }
    settleDailyClock(500, store);
    EXPECT_EQ(dailyRewardDue(500, store), std::nullopt);
    settleDailyClock(501, store);
    const auto next = collectDailyReward(501, store);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->streakDay, 501 - 102);
    EXPECT_EQ(store.readInt("DailyBestStreak"), 501 - 102);
}
