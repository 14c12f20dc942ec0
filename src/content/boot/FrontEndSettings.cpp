/*
 * Holds one process-wide settings value, which is loaded on the first read unless a caller has set
 * it already.
 */
#include "content/boot/FrontEndSettings.h"

#include "content/levels/AssetDirectory.h"

#include <optional>

namespace content {
namespace {
std::optional<sdk::Settings>& chosen() {
    static std::optional<sdk::Settings> settings;
    return settings;
}
} // namespace

const sdk::Settings& frontEndSettings() {
    auto& s = chosen();
    // If loading throws, the value stays empty and the next call tries again.
    if (!s) s = sdk::loadSettings(assetPath("settings.toml"));
    return *s;
}

// Replaces the value in place, so references returned earlier see the new settings.
void setFrontEndSettings(const sdk::Settings& settings) { chosen() = settings; }

} // namespace content
