/*
 * Turns calendar dates into day numbers and settles from four stored integers whether a day still
 * pays coins. settleDailyClock has to run first: dailyRewardDue only reads, so a last paid day far
 * in the future would keep it refusing until that date. collectDailyReward asks dailyRewardDue
 * again before it writes, so a second call on the same day pays nothing.
 */
#include "game/record/DailyReward.h"

#include "game/record/Coins.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace game {
namespace {

constexpr std::string_view kLastDay = "DailyLastDay";
constexpr std::string_view kStreak = "DailyStreak";
constexpr std::string_view kFarDay = "DailyFarDay";
constexpr std::string_view kBestStreak = "DailyBestStreak";
// A last paid day more than this many days ahead of the clock was the clock running ahead.
constexpr int kSetBackDays = 2;

std::optional<int> setDay;

} // namespace

std::optional<int> dayNumber(int year, int month, int day) {
    if (year < 1970 || year > 9999 || month < 1 || month > 12 || day < 1) return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                           std::chrono::day{static_cast<unsigned>(day)}};
    // Month lengths and leap years are judged here: 2028-02-29 passes, 2027-02-29 does not.
    if (!date.ok()) return std::nullopt;
    return static_cast<int>(std::chrono::sys_days{date}.time_since_epoch().count());
}

std::optional<int> parseDay(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    int parts[3] = {};
    const std::array<std::pair<std::size_t, std::size_t>, 3> at{{{0, 4}, {5, 2}, {8, 2}}};
    for (std::size_t i = 0; i < 3; ++i) {
        const char* b = text.data() + at[i].first;
        const char* e = b + at[i].second;
        // from_chars takes a minus sign and stops at the first other character, so "20a7" would
        // read as 20; checking each digit first rules that out.
        for (const char* c = b; c != e; ++c)
            if (*c < '0' || *c > '9') return std::nullopt;
        std::from_chars(b, e, parts[i]);
    }
    return dayNumber(parts[0], parts[1], parts[2]);
}

std::string dayText(int day) {
    const std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{day}}};
    char out[16];
    std::snprintf(out, sizeof out, "%04d-%02u-%02u", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()));
    return out;
}

int DayClock::today() {
    if (setDay) return *setDay;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    // tm counts years from 1900 and months from 0. The fallback is 1 because a stored last day of
    // 0 means never paid.
    return dayNumber(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday).value_or(1);
}

void DayClock::set(std::optional<int> day) { setDay = day; }

std::int32_t dailyRewardCoins(int streakDay) {
    static constexpr std::int32_t coins[dailyRewardDays] = {50, 75, 100, 125, 150, 200, 300};
    if (streakDay < 1) streakDay = 1;
    // Day 3 reads coins[2], 100; day 9 is held to 7 and reads coins[6], 300.
    return coins[std::min(streakDay, dailyRewardDays) - 1];
}

void settleDailyClock(int today, platform::KeyValueStore& store) {
    const int last = store.readInt(kLastDay);
    if (last == 0) return;
    // With last 120 and today 100 the gap of 20 moves the last day to 100, so 101 continues the
    // streak. With last 102 the gap is 2, nothing changes, and pay resumes on 103.
    if (last - today > kSetBackDays) {
        // Paid on a clock far ahead: that pay stands for today.
        store.writeInt(kFarDay, last);
        store.writeInt(kLastDay, today);
        return;
    }
    if (today > last && today == store.readInt(kFarDay)) {
        // The far day come round: paid already, the streak goes on.
        store.writeInt(kStreak, today == last + 1 ? store.readInt(kStreak) + 1 : 1);
        // Once the last day equals today, dailyRewardDue refuses it, so the far day adds to the
        // streak without paying coins.
        store.writeInt(kLastDay, today);
        store.writeInt(kFarDay, 0);
    }
}

std::optional<DailyOffer> dailyRewardDue(int today, platform::KeyValueStore& store) {
    const int last = store.readInt(kLastDay);
    if (last != 0 && today <= last) return std::nullopt;
    if (today == store.readInt(kFarDay)) return std::nullopt;
    // Last day 100 with streak 3 gives streak 4 and 125 coins on day 101, but streak 1 and 50
    // coins on day 102.
    const int streak = last != 0 && today == last + 1 ? std::max(0, store.readInt(kStreak)) + 1 : 1;
    return DailyOffer{streak, dailyRewardCoins(streak)};
}

std::optional<DailyOffer> collectDailyReward(int today, platform::KeyValueStore& store) {
    const auto offer = dailyRewardDue(today, store);
    if (!offer) return std::nullopt;
    store.writeInt(kStreak, offer->streakDay);
    if (offer->streakDay > store.readInt(kBestStreak)) store.writeInt(kBestStreak, offer->streakDay);
    // The day is stored ahead of the coins, so a coin write that throws leaves the day marked and
    // cannot lead to a second pay.
    store.writeInt(kLastDay, today);
    addStoredCoins(offer->coins, store);
    return offer;
}

} // namespace game
