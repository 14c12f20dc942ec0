/*
 * Decides from level events, real time and the last break whether a full-screen ad may show, and
 * which banners are filled. levelEvent() and breakShown() feed the state that whyNoBreak() reads,
 * and the first cap that holds gives the reason.
 */
#include "sdk/ads/HouseAdCaps.h"

#include "engine/loop/Engine.h"
#include "engine/time/Clock.h"
#include "sdk/ads/AdPlacementName.h"

#include <algorithm>
#include <cmath>

namespace sdk {
namespace {

std::int64_t realNow() { return engine::Engine::current().clock().realNs(); }

// Rounded for messages only; the caps compare the exact values.
std::string seconds(double s) { return std::to_string(static_cast<long long>(std::llround(s))) + " s"; }

} // namespace

HouseAdCaps::HouseAdCaps(Settings::AdCaps caps, std::function<bool()> outsideLevel)
    : caps_(std::move(caps)), outsideLevel_(std::move(outsideLevel)) {}

// Only the prefix counts, so each reported start of the same level adds one.
void HouseAdCaps::levelEvent(std::string_view event) {
    if (event.starts_with("LevelStart")) {
        ++levelsStarted_;
        stage_ = Stage::Driving;
    } else if (event.starts_with("LevelComplete")) {
        stage_ = Stage::Parked;
    } else if (event.starts_with("LevelFail")) {
        stage_ = Stage::Failed;
    }
}

std::string HouseAdCaps::whyNoBreak() const {
    if (!caps_.enabled) return {};
    const bool outside = outsideLevel_ && outsideLevel_();
    const int grace = caps_.firstLevelsWithoutBreaks;
    // With a grace of 2, breaks are held at 0 and 1 starts, and at 2 until the player is outside.
    // The grace > 0 test keeps a grace of 0 from matching 0 starts.
    if (levelsStarted_ < grace || (grace > 0 && levelsStarted_ == grace && !outside))
        return "the first " + std::to_string(grace) + " levels";
    const std::int64_t now = realNow();
    if (now < engine::Clock::toNs(caps_.firstSecondsWithoutBreaks))
        return "the first " + seconds(caps_.firstSecondsWithoutBreaks) + " of play";
    // Before the first break there is no time to measure from, so this cap is passed.
    if (lastBreakNs_ && now - *lastBreakNs_ < engine::Clock::toNs(caps_.secondsBetweenBreaks))
        return "one break every " + seconds(caps_.secondsBetweenBreaks);
    if (caps_.onlyAfterParks && !outside && stage_ != Stage::Parked)
        return stage_ == Stage::Failed ? "right after a failure" : "a level not parked yet";
    return {};
}

void HouseAdCaps::breakShown() { lastBreakNs_ = realNow(); }

bool HouseAdCaps::fillsBanner(platform::AdSize size, platform::AdPosition position) const {
    if (!caps_.enabled) return true;
    const std::string name = adPlacementName(size, position);
    return std::find(caps_.bannerPlacements.begin(), caps_.bannerPlacements.end(), name) !=
           caps_.bannerPlacements.end();
}

} // namespace sdk
