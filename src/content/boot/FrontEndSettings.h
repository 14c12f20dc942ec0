#pragma once
// The settings the boot and menu scenes are built with: ad identifiers for
// the ad manager, the outside addresses and the promoted titles' pages.

#include "sdk/settings/Settings.h"

namespace content {

// The settings set by setFrontEndSettings, else the shipped defaults
// (assets/settings.toml, read once).
const sdk::Settings& frontEndSettings();
// The app (or a test) decides which settings the front end uses.
void setFrontEndSettings(const sdk::Settings& settings);

} // namespace content
