#pragma once
// Reports level start, completion and failure to the analytics service,
// with the level number in the event's name.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace game {

class AnalyticsManager : public engine::Behaviour {
public:
    static engine::Ref<AnalyticsManager> analytics;

    AnalyticsManager();
    void awake() override;

    void levelStartAnalytics();
    void levelCompleteAnalytics();
    void levelFailAnalytics();

private:
    void send(const char* prefix);
};

} // namespace game
