#pragma once
// Every level file of a folder (assets/levels/NNN.json), read and checked
// once. A file that cannot be used is left out with an error line in the
// log and a notice for the player; the others still load.

#include "content/levels/LevelData.h"

#include <optional>
#include <string>
#include <vector>

namespace content {

class LevelLibrary {
public:
    // Reads every *.json of the folder. A file named like a number (007.json)
    // must hold that level number.
    static LevelLibrary readFolder(const std::string& folder);
    // The shipped levels (assets/levels), read once per process.
    static const LevelLibrary& shipped();

    // Highest level number found (broken files included): the length of the
    // scene's level lists.
    int highestNumber() const { return highest_; }
    // Level n, or null when its file is missing or broken.
    const LevelData* find(int number) const;
    const std::vector<LevelData>& levels() const { return levels_; } // by number
    // "file: /pointer: fault" for every file left out.
    const std::vector<std::string>& errors() const { return errors_; }
    // Why level n is not available ("" when it is).
    std::string whyMissing(int number) const;

private:
    std::vector<LevelData> levels_;
    std::vector<std::string> errors_;
    std::vector<std::pair<int, std::string>> broken_; // number (when known) and fault
    int highest_ = 0;
};

} // namespace content
