/*
 * Answers reachability from the script or the machine, and records allowed addresses instead of
 * opening them.
 */
#include "sdk/device/ScenarioDevice.h"

#include "engine/core/Log.h"
#include "sdk/device/UrlPolicy.h"

namespace sdk {

platform::Device::Reachability ScenarioDevice::reachability() const {
    // Tests whether a value is set, not which one, so a scripted NotReachable wins too.
    return reachability_ ? *reachability_ : machine_.reachability();
}

bool ScenarioDevice::openUrl(std::string_view url) {
    if (const std::string why = UrlPolicy::refusal(url); !why.empty()) {
        engine::Log::error("not opening " + UrlPolicy::quoted(url) + ": " + why);
        return false;
    }
    opened_.emplace_back(url);
    engine::Log::info("scenario run: would open " + UrlPolicy::quoted(url));
    return true;
}

} // namespace sdk
