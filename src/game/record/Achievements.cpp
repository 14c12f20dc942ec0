/*
 * Drives all achievements from one fixed table that pairs what is shown with the measure behind
 * it. Goals come from the table or the caller's facts, and progress is worked out afresh from the
 * store at each call. earnAchievements() moves a stored state from open to 1, and
 * collectAchievement() moves it from 1 to 2 and pays. Only these two write to the store.
 */
#include "game/record/Achievements.h"

#include "game/record/CarLook.h"
#include "game/record/Coins.h"
#include "game/record/LevelBest.h"
#include "game/record/PlayStats.h"
#include "game/record/PlayerRecord.h"

#include <algorithm>
#include <stdexcept>

namespace game {
namespace {

// Mode1 to Mode4 must stay adjacent and in this order, because modeOf() gets the mode number by
// subtraction.
enum class Measure {
    Parks, CleanParks, PerfectRow, PerfectParks, Mode1, Mode2, Mode3, Mode4, Reverse, Distance,
    CarsOwned, AllCars, Paints, Wheels, Streak, Seconds, Balance
};

struct Entry {
    Achievement shown;
    Measure measure;
};

// An entry's position is the number in its stored key, so inserting or reordering entries would
// attach saved states to other achievements. A goal of 0 marks those whose goal goalOf() takes
// from the facts.
const std::vector<Entry>& entries() {
    static const std::vector<Entry> list{
        {{"FIRST PARK", "Park in your first bay", 1, 25}, Measure::Parks},
        {{"REGULAR", "Park 10 levels", 10, 50}, Measure::Parks},
        {{"VALET", "Park 50 levels", 50, 150}, Measure::Parks},
        {{"CLEAN SHEET", "Park 10 levels without a hit", 10, 100}, Measure::CleanParks},
        {{"ON A ROLL", "5 perfect parks in a row", 5, 150}, Measure::PerfectRow},
        {{"PERFECTIONIST", "25 perfect parks", 25, 200}, Measure::PerfectParks},
        {{"CLASSIC DONE", "Park every Classic level", 0, 150}, Measure::Mode1},
        {{"MODERN DONE", "Park every Modern level", 0, 200}, Measure::Mode2},
        {{"CONE MASTER", "Park every Cone hurdles level", 0, 250}, Measure::Mode3},
        {{"CHAMPION", "Park every Challenge level", 0, 400}, Measure::Mode4},
        {{"BACKWARDS", "Drive 1 km in reverse", 1000, 150}, Measure::Reverse},
        {{"ROAD TRIP", "Drive 10 km", 10000, 100}, Measure::Distance},
        {{"MARATHON", "Drive 42 km", 42000, 300}, Measure::Distance},
        {{"SECOND CAR", "Own two cars", 2, 50}, Measure::CarsOwned},
        {{"FULL GARAGE", "Buy every car", 0, 500}, Measure::AllCars},
        {{"FRESH PAINT", "Buy a paint", 1, 25}, Measure::Paints},
        {{"NEW RIMS", "Buy a set of wheels", 1, 25}, Measure::Wheels},
        {{"HABIT", "Come back 3 days in a row", 3, 50}, Measure::Streak},
        {{"WEEK STREAK", "Come back 7 days in a row", 7, 150}, Measure::Streak},
        {{"HOUR AT THE WHEEL", "Play levels for an hour", 3600, 100}, Measure::Seconds},
        {{"SAVER", "Hold 2000 coins", 2000, 50}, Measure::Balance},
    };
    return list;
}

int modeOf(Measure m) { return static_cast<int>(m) - static_cast<int>(Measure::Mode1) + 1; }

int bandSize(const BandCounts& b, int mode) {
    switch (mode) {
    case 1: return b.classicTotalLevel;
    case 2: return b.modernTotalLevel;
    case 3: return b.ConeHurdels_TotalLevel;
    default: return b.challange_TotalLevel;
    }
}

// The floor of 1 matters for an empty mode: with a goal of 0, a progress of 0 would already earn
// it.
std::int32_t goalOf(const Entry& e, const AchievementFacts& facts) {
    switch (e.measure) {
    case Measure::Mode1: case Measure::Mode2: case Measure::Mode3: case Measure::Mode4:
        return std::max(1, bandSize(facts.bands, modeOf(e.measure)));
    case Measure::AllCars: return std::max(1, facts.carCount);
    default: return e.shown.goal;
    }
}

// Levels of the mode parked: those with a best, or passed by the progress
// (a record from before the bests; the last level raises no progress).
std::int32_t modeLevelsParked(const AchievementFacts& facts, int mode, platform::KeyValueStore& store) {
    // Levels are numbered straight through the modes: with 20 and 15 levels in the first two, the
    // third begins at 36.
    int first = 1;
    for (int m = 1; m < mode; ++m) first += bandSize(facts.bands, m);
    const int size = bandSize(facts.bands, mode);
    int withBest = 0;
    for (int n = first; n < first + size; ++n)
        if (readLevelBest(n, store).timeMs > 0 || readLevelBest(n, store).stars > 0) ++withBest;
    // With first at 36 and a stored progress of 40, levels 36 to 40 make 5. The clamp gives 0 for
    // a mode not reached and the full size for one left behind.
    const int passed = std::clamp(store.readInt(keys::LevelPlayed) - first + 1, 0, size);
    // The larger of the two, not the sum, since one level can appear in both counts.
    return std::max(withBest, passed);
}

std::int32_t measure(const Entry& e, const AchievementFacts& facts, platform::KeyValueStore& store) {
    const PlayStats s = readPlayStats(store);
    // Looks for a bought item on any car. Bit 0 stands for the free item and is masked off: a
    // stored 1 counts as nothing, a 4 (item 2) as a purchase. The result is 0 or 1, which fits
    // goals of 1.
    auto anyBought = [&](std::string (*key)(int)) {
        for (int c = 0; c < std::max(1, facts.carCount); ++c)
            if ((store.readInt(key(c)) & ~1) != 0) return 1;
        return 0;
    };
    switch (e.measure) {
    case Measure::Parks: return s.parks;
    case Measure::CleanParks: return s.cleanParks;
    case Measure::PerfectRow: return s.bestPerfectRow;
    case Measure::PerfectParks: return s.perfectParks;
    case Measure::Mode1: case Measure::Mode2: case Measure::Mode3: case Measure::Mode4:
        return modeLevelsParked(facts, modeOf(e.measure), store);
    case Measure::Reverse: return s.reverseMetres;
    case Measure::Distance: return s.distanceMetres;
    case Measure::CarsOwned: case Measure::AllCars: {
        int owned = 0;
        // A car counts only when its key reads exactly 1.
        for (int c = 0; c < std::max(1, facts.carCount); ++c) owned += store.readInt(carKey(c)) == 1 ? 1 : 0;
        return owned;
    }
    case Measure::Paints: return anyBought(paintsOwnedKey);
    case Measure::Wheels: return anyBought(wheelsOwnedKey);
    case Measure::Streak: return std::max(0, store.readInt("DailyBestStreak"));
    case Measure::Seconds: return s.seconds;
    case Measure::Balance: return std::max(0, store.readInt(keys::Coins));
    }
    return 0;
}

// The range check shared by the functions that take an index from outside.
const Entry& entryAt(int index) {
    if (index < 0 || index >= static_cast<int>(entries().size()))
        throw std::invalid_argument("achievement " + std::to_string(index) + " does not exist");
    return entries()[static_cast<std::size_t>(index)];
}

} // namespace

const std::vector<Achievement>& achievements() {
    // Copied once, in table order, so an index here means the same entry as in the functions
    // below.
    static const std::vector<Achievement> list = [] {
        std::vector<Achievement> out;
        for (const Entry& e : entries()) out.push_back(e.shown);
        return out;
    }();
    return list;
}

std::string achievedKey(int index) {
    // Called only for its exception on a bad index; the entry is not used.
    entryAt(index);
    return "Achieved" + std::to_string(index);
}

std::int32_t achievementGoal(int index, const AchievementFacts& facts) { return goalOf(entryAt(index), facts); }

std::int32_t achievementProgress(int index, const AchievementFacts& facts, platform::KeyValueStore& store) {
    const Entry& e = entryAt(index);
    // Progress past the goal is cut off, 12 parks of 10 showing as 10, and a negative measure
    // shows as 0.
    return std::clamp(measure(e, facts, store), 0, goalOf(e, facts));
}

AchievementState achievementState(int index, platform::KeyValueStore& store) {
    const std::int32_t v = store.readInt(achievedKey(index));
    // Any stored value other than 1 or 2 counts as open.
    return v == 2 ? AchievementState::Paid : v == 1 ? AchievementState::Earned : AchievementState::Open;
}

std::vector<int> earnAchievements(const AchievementFacts& facts, platform::KeyValueStore& store) {
    std::vector<int> earned;
    for (int i = 0; i < static_cast<int>(entries().size()); ++i) {
        // Skipping whatever is not open means each one is reported once. It also makes earning
        // permanent: spending coins later does not take back an achievement for holding them.
        if (achievementState(i, store) != AchievementState::Open) continue;
        if (achievementProgress(i, facts, store) < goalOf(entries()[static_cast<std::size_t>(i)], facts)) continue;
        store.writeInt(achievedKey(i), 1);
        earned.push_back(i);
    }
    return earned;
}

std::int32_t collectAchievement(int index, platform::KeyValueStore& store) {
    if (achievementState(index, store) != AchievementState::Earned) return 0;
    // Marked as paid before the coins are added, so a further call finds it no longer earned and
    // returns 0.
    store.writeInt(achievedKey(index), 2);
    addStoredCoins(entryAt(index).shown.coins, store);
    return entryAt(index).shown.coins;
}

} // namespace game
