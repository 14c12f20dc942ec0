/*
 * Logs level events whose names join a prefix and the stored level number; the public methods
 * differ only in prefix.
 */
#include "game/analytics/AnalyticsManager.h"

#include "engine/core/Guard.h"
#include "game/record/PlayerRecord.h"
#include "platform/Analytics.h"
#include "platform/Services.h"

#include <string>

namespace game {

engine::Ref<AnalyticsManager> AnalyticsManager::analytics;

AnalyticsManager::AnalyticsManager() { answerAs("AnalyticsManager"); }

void AnalyticsManager::awake() { analytics = this; }

void AnalyticsManager::send(const char* prefix) {
    engine::guard(prefix, [&] {
        // Read at send time, so the record must already hold the level meant: 7 gives LevelStart7.
        const std::int32_t level = readInt(keys::LEVELNUMBER);
        platform::Services::analytics().logEvent(prefix + std::to_string(level));
    });
}

void AnalyticsManager::levelStartAnalytics() { send("LevelStart"); }
void AnalyticsManager::levelCompleteAnalytics() { send("LevelComplete"); }
void AnalyticsManager::levelFailAnalytics() { send("LevelFail"); }

} // namespace game
