#pragma once
// The daily reward: coins at the first menu of each calendar day, rising
// over a streak of days in a row (50, 75, 100, 125, 150, 200, then 300 for
// every further day) and back to the first after a missed day. Kept under
// "DailyLastDay" (the day last paid, as days since 1970-01-01; 0 never),
// "DailyStreak" (days in a row up to it), "DailyBestStreak" (the longest)
// and "DailyFarDay" (a day paid while the clock ran far ahead).
//
// The day is the device's calendar date (DayClock), which the player can
// set. The rule, so a clock set back never pays twice for one day and a
// clock set far ahead does not stop the reward for ever:
// - a day after the last paid one pays once (a day whose pay was taken
//   early on a clock far ahead, "DailyFarDay", pays nothing when it comes
//   round, but keeps the streak);
// - the day last paid, or one or two days before it (a clock set back a
//   little, or a journey across time zones), pays nothing: the reward
//   waits until the clock passes the last paid day;
// - more than two days before it: the last paid day was the clock running
//   ahead. It is taken as today (paid, nothing more today) and
//   remembered as "DailyFarDay"; tomorrow pays the next day of the streak.

#include "platform/KeyValueStore.h"
#include "platform/Services.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// Days since 1970-01-01 of a calendar date; nothing for a date that does
// not exist (2027-02-30) or lies outside 1970..9999.
std::optional<int> dayNumber(int year, int month, int day);
// "YYYY-MM-DD" (the --clock flag's form) as a day number.
std::optional<int> parseDay(std::string_view text);
std::string dayText(int day);

// Today's day number: the device's local date, or the day set for tests.
class DayClock {
public:
    static int today();
    static void set(std::optional<int> day); // nothing: the device's date again
};

inline constexpr int dailyRewardDays = 7;
// The coins of the streak's n-th day (from 1; beyond the seventh, the seventh's).
std::int32_t dailyRewardCoins(int streakDay);

struct DailyOffer {
    int streakDay = 1; // 1 on a first or a fresh streak
    std::int32_t coins = 0;
};

// Applies the rule above for the clock's day (the pull-back of a far last
// paid day, the far day come round). Run before asking what is due.
void settleDailyClock(int today, platform::KeyValueStore& store = platform::Services::store());
// What today pays; nothing when today is paid already or the clock is behind.
std::optional<DailyOffer> dailyRewardDue(int today, platform::KeyValueStore& store = platform::Services::store());
// Pays today's reward into "Coins" and keeps the day: the offer paid, or
// nothing when none is due.
std::optional<DailyOffer> collectDailyReward(int today, platform::KeyValueStore& store = platform::Services::store());

} // namespace game
