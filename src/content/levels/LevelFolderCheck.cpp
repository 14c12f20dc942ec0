/*
 * Takes the level files of a folder through three stages: the constructor lists and sorts the
 * paths, step() checks them one by one behind a cursor, and finish() works off the rest and hands
 * over the library. Faults are caught per file, so a bad one doesn't stop the others.
 */
#include "content/levels/LevelFolderCheck.h"

#include "engine/core/Log.h"
#include "engine/core/Notices.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace content {
namespace {

// 007.json -> 7; other names -> nullopt.
std::optional<int> numberInName(const std::filesystem::path& p) {
    const std::string stem = p.stem().string();
    // At most six digits keeps std::stoi clear of overflow: 000012 gives 12, while a seven-digit
    // name counts as no number.
    if (stem.empty() || stem.size() > 6 || !std::all_of(stem.begin(), stem.end(), [](unsigned char c) { return std::isdigit(c); }))
        return std::nullopt;
    return std::stoi(stem);
}

} // namespace

LevelFolderCheck::LevelFolderCheck(const std::string& folder, int expected) : expected_(expected) {
    lib_.folder_ = folder;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        if (e.path().extension() == ".json") files_.push_back(e.path());
    if (ec) {
        const std::string why = folder + ": cannot read the level folder: " + ec.message();
        engine::Log::error(why);
        engine::Notices::post("Levels could not be loaded: " + why);
        lib_.errors_.push_back(why);
        files_.clear();
        expected_ = -1; // nothing more to tell
        return;
    }
    // Path order decides which of two files with the same number wins: 007.json is checked before
    // 7.json, so the latter is refused.
    std::sort(files_.begin(), files_.end());
}

bool LevelFolderCheck::step(std::chrono::nanoseconds budget) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    while (next_ < files_.size()) {
        check(files_[next_++]);
        // Tested after the file, so even a zero budget moves on by one.
        if (Clock::now() - start >= budget) break;
    }
    return next_ >= files_.size();
}

void LevelFolderCheck::check(const std::filesystem::path& path) {
    const auto named = numberInName(path);
    try {
        const LevelData level = readLevelFile(path.string());
        if (named && *named != level.number)
            throw LevelFileError(path.string() + ": /number: is " + std::to_string(level.number) +
                                 " but the file name says level " + std::to_string(*named));
        if (const LevelLibrary::Entry* before = lib_.entry(level.number))
            throw LevelFileError(path.string() + ": /number: level " + std::to_string(level.number) +
                                 " is already defined by " + before->file);
        lib_.highest_ = std::max(lib_.highest_, level.number);
        lib_.entries_.push_back({level.number, level.file, level.placement, level.placementYaw});
    } catch (const LevelFileError& e) {
        const std::string why = e.what();
        engine::Log::error("level file left out: " + why);
        engine::Notices::post("A level could not be loaded and was left out: " + why);
        lib_.errors_.push_back(why);
        // Only a numeric name ties the fault to a level: a 007.json that holds 9 is kept as broken
        // level 7.
        if (named) {
            lib_.broken_.emplace_back(*named, why);
            lib_.highest_ = std::max(lib_.highest_, *named);
        }
    }
}

LevelLibrary LevelFolderCheck::finish() {
    while (!step(std::chrono::nanoseconds::max())) {
    }
    LevelLibrary lib = std::move(lib_);
    // The files went by path, where 10.json precedes 9.json, so the entries still need sorting by
    // number.
    std::sort(lib.entries_.begin(), lib.entries_.end(),
              [](const LevelLibrary::Entry& a, const LevelLibrary::Entry& b) { return a.number < b.number; });
    if (expected_ >= 0) lib.tellMissing(std::max(lib.highest_, expected_));
    return lib;
}

} // namespace content
