#pragma once
// Where the running program finds its data: the asset folder (levels, cars,
// scenarios, settings) and the folder of ready-made sound clips.
//
// In order: BAYPARK_ASSET_DIR from the environment; the installed layout
// next to the program itself (<prefix>/games/baypark finds
// <prefix>/share/baypark, so a package unpacked anywhere works); the source
// tree's assets and the build's clips for the program in its own build
// folder; and last the prefix it was configured to install into. An
// installed program never reads the source tree.

#include <filesystem>
#include <optional>
#include <string>

namespace app {

struct DataPaths {
    std::filesystem::path assets;
    std::filesystem::path sounds; // empty: the game writes its clips into the save folder
    std::string origin;           // which of the places above, for messages
};

// `program` is the running executable's path. Nothing found: an error
// naming every place looked at.
std::optional<DataPaths> findDataPaths(const std::filesystem::path& program, std::string& error);

// The folder for the linked GL programs kept between runs:
// $XDG_CACHE_HOME/baypark/programs, else ~/.cache/baypark/programs; empty
// when there is no home to put it in.
std::filesystem::path defaultProgramCache();

// The running executable (/proc/self/exe), or argv[0] where that fails.
std::filesystem::path programPath(const char* argv0);

} // namespace app
