/*
 * Finds the folder for the player's pictures by trying several sources in order and taking the
 * first that yields a usable path. picturesFolder reads the environment anew on each call and
 * hands the text of user-dirs.dirs to picturesDirFromUserDirs. That parser and the environment
 * fallback both pass their values through expand, so the same forms are accepted from either
 * place.
 */
#include "sdk/device/PicturesFolder.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace sdk {
namespace {

namespace fs = std::filesystem;

std::string envValue(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// Without the trailing slash "$HOME/" leaves.
fs::path tidy(const fs::path& p) {
    fs::path n = p.lexically_normal();
    // "/home/u/" has an empty last part, so parent_path turns it into "/home/u"; the root test
    // keeps a bare "/" as it is.
    if (!n.has_filename() && n.has_parent_path() && n != n.root_path()) n = n.parent_path();
    return n;
}

// "$HOME/x", "$HOME" or "/x"; anything else is not a folder the desktop uses.
std::optional<fs::path> expand(std::string_view value, const fs::path& home) {
    constexpr std::string_view kHome = "$HOME";
    if (value.substr(0, kHome.size()) == kHome) {
        const std::string_view rest = value.substr(kHome.size());
        if (!rest.empty() && rest.front() != '/') return std::nullopt; // $HOMEWARD is another variable
        if (home.empty()) return std::nullopt;
        // rest still begins with "/", and joining an absolute path would replace home, so
        // relative_path strips the slash: home "/home/u" with "$HOME/Pics" gives "/home/u/Pics".
        return tidy(home / fs::path(std::string(rest)).relative_path());
    }
    if (!value.empty() && value.front() == '/') return tidy(fs::path(std::string(value)));
    return std::nullopt;
}

} // namespace

std::optional<fs::path> picturesDirFromUserDirs(std::string_view text, const fs::path& home) {
    constexpr std::string_view kKey = "XDG_PICTURES_DIR=";
    std::optional<fs::path> found;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
        if (line.substr(0, kKey.size()) != kKey) continue;
        std::string_view value = line.substr(kKey.size());
        // A lone quote would count as both the first and the last character, hence the size test.
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
        value = value.substr(1, value.size() - 2);
        if (value.find('"') != std::string_view::npos || value.find('\\') != std::string_view::npos) continue;
        // Only a value that expands replaces found, so a later unusable line leaves an earlier
        // good one standing.
        if (auto dir = expand(value, home)) found = dir;
    }
    return found;
}

fs::path picturesFolder() {
    const fs::path home = envValue("HOME");
    const std::string xdgConfig = envValue("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is passed over in favour of ~/.config; with no home either,
    // config stays empty and the file is not looked for.
    const fs::path config = !xdgConfig.empty() && fs::path(xdgConfig).is_absolute() ? fs::path(xdgConfig)
                            : home.empty()                                            ? fs::path()
                                                                                      : home / ".config";
    if (!config.empty()) {
        std::error_code ec;
        const fs::path file = config / "user-dirs.dirs";
        if (fs::is_regular_file(file, ec)) {
            std::ifstream in(file, std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            if (auto dir = picturesDirFromUserDirs(text.str().substr(0, 64 * 1024), home)) return *dir;
        }
    }
    if (auto dir = expand(envValue("XDG_PICTURES_DIR"), home)) return *dir;
    if (home.empty()) return {};
    return home / "Pictures";
}

} // namespace sdk
