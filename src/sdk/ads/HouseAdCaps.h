#pragma once
// The caps a real ad network's dashboard sets, for the house-ad services:
// whether a full-screen break may show now, and which banner placements
// get filled at all (a real network's fill leaves some empty).
//
// A break is held back
//   - in the run's first `firstLevelsWithoutBreaks` levels (counted from
//     the level starts the game reports, see LevelWatch), until the player
//     has left the last of them for the menu;
//   - in the first `firstSecondsWithoutBreaks` of real time of the run;
//   - within `secondsBetweenBreaks` of the last break shown;
//   - with `onlyAfterParks`, inside a level until its car has parked: so
//     never after a failure, on pause or on a retry of an unfinished level.
//     Outside a level (the menu's way to the next level) it may show.
// The services answer "not ready" or "not loaded" while a cap holds, and
// tell breakShown() when they show one. Main thread only.

#include "platform/AdService.h"
#include "sdk/settings/Settings.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace sdk {

class HouseAdCaps {
public:
    // `outsideLevel` answers whether the game is away from its levels now
    // (the app asks the engine which scene is loaded).
    HouseAdCaps(Settings::AdCaps caps, std::function<bool()> outsideLevel);

    // An analytics event of the game: "LevelStart7", "LevelComplete7",
    // "LevelFail7"; others are ignored.
    void levelEvent(std::string_view event);

    bool allowsBreak() const { return whyNoBreak().empty(); }
    // Empty when a break may show; else which cap holds it back.
    std::string whyNoBreak() const;
    void breakShown();

    bool fillsBanner(platform::AdSize size, platform::AdPosition position) const;

    int levelsStarted() const { return levelsStarted_; }

private:
    enum class Stage { None, Driving, Parked, Failed };

    Settings::AdCaps caps_;
    std::function<bool()> outsideLevel_;
    int levelsStarted_ = 0;
    Stage stage_ = Stage::None;
    std::optional<std::int64_t> lastBreakNs_;
};

} // namespace sdk
