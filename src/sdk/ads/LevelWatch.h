#pragma once
// The analytics service as the house-ad caps see it: every event goes on to
// the analytics service it wraps, and the level events ("LevelStart7",
// "LevelComplete7", "LevelFail7") also tell the caps how far the player is.
// A real network learns the same from the analytics it is linked with.

#include "platform/Analytics.h"
#include "sdk/ads/HouseAdCaps.h"

namespace sdk {

class LevelWatch final : public platform::Analytics {
public:
    LevelWatch(platform::Analytics& analytics, HouseAdCaps& caps) : analytics_(analytics), caps_(caps) {}

    void logEvent(std::string_view name) override {
        caps_.levelEvent(name);
        analytics_.logEvent(name);
    }

private:
    platform::Analytics& analytics_;
    HouseAdCaps& caps_;
};

} // namespace sdk
