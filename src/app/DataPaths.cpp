/*
 * Picks the data folders by testing candidates in a fixed order and returning the first that holds
 * the expected files. The checks take an error code, so a missing or unreadable folder counts as a
 * plain no instead of throwing. Sound clips are optional and never rule a candidate out.
 */
#include "app/DataPaths.h"

#include <cstdlib>
#include <vector>

namespace app {
namespace {

namespace fs = std::filesystem;

bool isAssetFolder(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p / "settings.toml", ec) && fs::is_directory(p / "levels", ec);
}

bool hasClips(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p / "music.ogg", ec) || fs::is_regular_file(p / "music.wav", ec);
}

// Compares what the paths resolve to on disk, so links and different spellings still match; a path
// that doesn't exist matches nothing.
bool sameFolder(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    return fs::equivalent(a, b, ec);
}

} // namespace

std::optional<DataPaths> findDataPaths(const fs::path& program, std::string& error) {
    std::vector<std::string> looked;
    // An override that is set but wrong ends the search with an error rather than quietly running
    // on other data. An empty value counts as unset.
    if (const char* env = std::getenv("BAYPARK_ASSET_DIR"); env && *env) {
        if (isAssetFolder(env)) return DataPaths{env, {}, "BAYPARK_ASSET_DIR"};
        error = "BAYPARK_ASSET_DIR=" + std::string(env) + " holds no game data (no settings.toml and levels/ there)";
        return std::nullopt;
    }
    const fs::path bin = program.parent_path();
    // Folding out any parent steps works on the text alone and keeps the path readable in the
    // error message.
    const fs::path installed = (bin / BAYPARK_INSTALL_DATA_FROM_BIN).lexically_normal();
    looked.push_back(installed.string());
    if (isAssetFolder(installed / "assets"))
        return DataPaths{installed / "assets", hasClips(installed / "sounds") ? installed / "sounds" : fs::path(), "installed"};

    const fs::path built = BAYPARK_BUILD_DIR;
    // Without the folder check, a copy installed elsewhere on the build machine would pick up the
    // source tree.
    if (sameFolder(bin, built) && isAssetFolder(BAYPARK_SOURCE_ASSET_DIR)) {
        const fs::path clips = built / "sounds";
        return DataPaths{BAYPARK_SOURCE_ASSET_DIR, hasClips(clips) ? clips : fs::path(), "build folder"};
    }
    const fs::path prefix = BAYPARK_INSTALL_DATA_DIR;
    looked.push_back(prefix.string());
    if (isAssetFolder(prefix / "assets"))
        return DataPaths{prefix / "assets", hasClips(prefix / "sounds") ? prefix / "sounds" : fs::path(), "install prefix"};

    error = "cannot find the game's data: looked in";
    for (const auto& l : looked) error += " " + l + "/assets";
    error += " (set BAYPARK_ASSET_DIR to the assets folder)";
    return std::nullopt;
}

fs::path defaultProgramCache() {
    // The XDG rules ignore a relative XDG_CACHE_HOME.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "baypark" / "programs";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".cache" / "baypark" / "programs";
    return {};
}

fs::path programPath(const char* argv0) {
    std::error_code ec;
    // The link gives the real file even when the program was started through PATH or a symlink, so
    // its parent folder is the right place to search from.
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && !self.empty()) return self;
    return fs::absolute(argv0 ? argv0 : "baypark", ec);
}

} // namespace app
