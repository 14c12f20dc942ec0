#pragma once
// The achievements: feats measured on the record, each earned once when its
// measure reaches its goal. Earning one keeps "Achieved" + its number = 1
// (its toast shows then, once); its coins are taken on the achievements
// screen, which keeps 2 (paid, never again). Absent keys read 0: a record
// from before them has earned none, and the first look at the record earns
// whatever it already holds.

#include "game/record/LevelNumbering.h"
#include "platform/KeyValueStore.h"
#include "platform/Services.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

struct Achievement {
    const char* title;
    const char* line; // what to do
    std::int32_t goal;
    std::int32_t coins;
};

const std::vector<Achievement>& achievements();

// What the measures need to know beyond the record.
struct AchievementFacts {
    int carCount = 1;
    BandCounts bands;
};

// "Achieved3". Throws std::invalid_argument for a number outside the list.
std::string achievedKey(int index);

// The goal for these facts (a mode's level count, the number of cars, else the list's).
std::int32_t achievementGoal(int index, const AchievementFacts& facts);
// The measure now, held to the goal.
std::int32_t achievementProgress(int index, const AchievementFacts& facts,
                                 platform::KeyValueStore& store = platform::Services::store());
enum class AchievementState { Open, Earned, Paid };
AchievementState achievementState(int index, platform::KeyValueStore& store = platform::Services::store());

// Marks every achievement whose goal is met and is not yet earned; returns
// them (for the toast), in list order.
std::vector<int> earnAchievements(const AchievementFacts& facts,
                                  platform::KeyValueStore& store = platform::Services::store());
// Pays an earned achievement's coins into "Coins" once: the coins paid, 0
// when it is open or paid already.
std::int32_t collectAchievement(int index, platform::KeyValueStore& store = platform::Services::store());

} // namespace game
