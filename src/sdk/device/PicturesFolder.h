#pragma once
// The player's pictures folder, found as xdg-user-dir finds it, without
// running it or any shell: XDG_PICTURES_DIR in user-dirs.dirs
// ($XDG_CONFIG_HOME, else ~/.config), else that variable in the
// environment, else ~/Pictures. The game's screenshots go into its
// Baypark folder.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace sdk {

// The value of XDG_PICTURES_DIR in the text of a user-dirs.dirs file, with
// $HOME put in: the file's own rules, a line `XDG_PICTURES_DIR="$HOME/Pics"`
// or `XDG_PICTURES_DIR="/abs/path"`, `#` starting a comment; the last such
// line counts. Nothing when the file sets none, or sets one of another
// form (a relative path, another variable), which the desktop ignores too.
std::optional<std::filesystem::path> picturesDirFromUserDirs(std::string_view text, const std::filesystem::path& home);

// The folder for this user, read from the environment and the file now;
// empty when there is no home to start from.
std::filesystem::path picturesFolder();

} // namespace sdk
