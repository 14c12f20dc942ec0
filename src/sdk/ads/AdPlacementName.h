#pragma once
// A banner placement's name as the ad log and the settings write it: its
// size ("banner", "rectangle") and anchor, "banner@top",
// "rectangle@bottom-left".

#include "platform/AdService.h"

#include <string>
#include <string_view>

namespace sdk {

std::string adPlacementName(platform::AdSize size, platform::AdPosition position);
// Whether the text names one of the fourteen placements.
bool isAdPlacementName(std::string_view name);
// All of them, comma-separated, for messages.
std::string adPlacementNames();

} // namespace sdk
