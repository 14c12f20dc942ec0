/*
 * Resolves the data folder on first use and keeps it in one function-local static, so a folder set
 * beforehand wins and later changes to the environment go unseen.
 */
#include "content/levels/AssetDirectory.h"

#include <cstdlib>
#include <filesystem>

namespace content {
namespace {

std::string& configured() {
    static std::string dir;
    return dir;
}

std::string fromEnvironment() {
    // A variable that is set but empty counts as unset.
    if (const char* d = std::getenv("BAYPARK_ASSET_DIR"); d && *d) return d;
    if (const char* s = std::getenv("BAYPARK_SOURCE_DIR"); s && *s) return std::string(s) + "/assets";
    // This file sits at src/content/levels/ of the source tree.
    return (std::filesystem::path(__FILE__).parent_path() / "../../../assets").lexically_normal().string();
}

} // namespace

void setAssetDirectory(std::string directory) { configured() = std::move(directory); }

const std::string& assetDirectory() {
    // Empty means not resolved yet.
    if (configured().empty()) configured() = fromEnvironment();
    return configured();
}

std::string assetPath(const std::string& relative) { return assetDirectory() + "/" + relative; }

} // namespace content
