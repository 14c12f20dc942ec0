#pragma once
// The check of a level folder (LevelLibrary::readFolder) a slice at a time:
// each step reads and checks files for about its budget of real time, and
// finish() gives the library, naming the missing files as readFolder does.
// The boot scene spreads the shipped folder's check over the splash's
// frames this way, so that no frame of a phone's start holds it all.

#include "content/levels/LevelLibrary.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace content {

class LevelFolderCheck {
public:
    // Lists the folder's *.json files (an unreadable folder is logged and
    // posted now, and leaves nothing to check).
    LevelFolderCheck(const std::string& folder, int expected);

    // Checks at least one more file, and more while `budget` lasts; true
    // once every file is checked.
    bool step(std::chrono::nanoseconds budget);
    // Checks what is left, then names the missing levels; once.
    LevelLibrary finish();

private:
    void check(const std::filesystem::path& file);

    LevelLibrary lib_;
    int expected_ = 0;
    std::vector<std::filesystem::path> files_;
    std::size_t next_ = 0;
};

} // namespace content
