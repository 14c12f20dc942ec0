#pragma once
// Where the game's data files live (levels, cars). The app sets it from its
// build-time asset folder; otherwise BAYPARK_ASSET_DIR or
// BAYPARK_SOURCE_DIR/assets from the environment, else the source tree's.

#include <string>

namespace content {

void setAssetDirectory(std::string directory);
const std::string& assetDirectory();
std::string assetPath(const std::string& relative);

} // namespace content
