#pragma once
// Every level file of a folder (assets/levels/NNN.json), read and checked
// once. A file that cannot be used is left out with an error line in the
// log and a notice for the player; the others still load.
//
// What it keeps of a good file is its number, its path and its placement;
// the level itself is read again from the file whenever it is asked for
// (a level start, a completion panel, a page of the level grid), so the
// hundred parsed levels do not sit in memory for a whole run.

#include "content/levels/LevelData.h"

#include <glm/glm.hpp>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace content {

class LevelLibrary {
public:
    // The levels the menu's grid has room for when the folder holds no
    // more (content/menu/MenuBuild.h: its four bands).
    static constexpr int shippedLevelCount = 100;

    // Reads and checks every *.json of the folder. A file named like a
    // number (007.json) must hold that level number. Every level up to the
    // highest found, and up to `expected`, that has no file is named in a
    // notice (a run of them in one).
    static LevelLibrary readFolder(const std::string& folder, int expected = 0);
    // The shipped levels (assets/levels), checked once per process.
    static const LevelLibrary& shipped();
    // Checks more of the shipped level files, for about `budget` of real
    // time (at least one file), so that the first shipped() has little or
    // nothing left to do; the boot scene calls it a slice a frame behind the
    // splash. True once every file is checked.
    static bool checkShippedAhead(std::chrono::nanoseconds budget);

    // A level file that passed the check.
    struct Entry {
        int number = 0;
        std::string file;
        glm::vec3 placement{0.0f};
        float placementYaw = 0;
    };

    // Highest level number found (broken files included): the length of the
    // scene's level lists.
    int highestNumber() const { return highest_; }
    // Level n's entry, or null when its file is missing or broken.
    const Entry* entry(int number) const;
    // Level n read from its file, or null when the file is missing or was
    // broken at the check; also null, with the fault in the log, on the
    // notice board and in `why`, when the file has gone or been spoilt since.
    std::unique_ptr<const LevelData> find(int number, std::string* why = nullptr) const;
    // "file: /pointer: fault" for every file left out.
    const std::vector<std::string>& errors() const { return errors_; }
    // Why level n is not available ("" when it passed the check).
    std::string whyMissing(int number) const;

private:
    friend class LevelFolderCheck;
    void tellMissing(int upTo) const;
    bool hasNoFile(int number) const;

    std::vector<Entry> entries_; // by number
    std::vector<std::string> errors_;
    std::vector<std::pair<int, std::string>> broken_; // number (when known) and fault
    int highest_ = 0;
    std::string folder_;
};

} // namespace content
