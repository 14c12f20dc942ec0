/*
 * Checks a folder of level files once and keeps an index of those that pass. readFolder parses
 * each file and stores only its index entry; find parses that file afresh and compares its number
 * with the index. Faults gather in errors_, and those of files named by a number also in broken_,
 * from which whyMissing explains a gap.
 */
#include "content/levels/LevelLibrary.h"

#include "content/levels/AssetDirectory.h"
#include "engine/core/Log.h"
#include "engine/core/Notices.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace content {
namespace {

// 007.json -> 7; other names -> nullopt.
std::optional<int> numberInName(const std::filesystem::path& p) {
    const std::string stem = p.stem().string();
    // At most six digits keeps stoi within int range; 0000007.json has seven and counts as
    // unnumbered.
    if (stem.empty() || stem.size() > 6 || !std::all_of(stem.begin(), stem.end(), [](unsigned char c) { return std::isdigit(c); }))
        return std::nullopt;
    return std::stoi(stem);
}

} // namespace

LevelLibrary LevelLibrary::readFolder(const std::string& folder) {
    LevelLibrary lib;
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty loop instead of an
    // exception, so ec is tested afterwards.
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        if (e.path().extension() == ".json") files.push_back(e.path());
    if (ec) {
        const std::string why = folder + ": cannot read the level folder: " + ec.message();
        engine::Log::error(why);
        engine::Notices::post("Levels could not be loaded: " + why);
        lib.errors_.push_back(why);
        return lib;
    }
    // Directory order is unspecified; sorting settles which duplicate stays. If 007.json and
    // 7.json both hold level 7, 007.json comes first and is kept.
    std::sort(files.begin(), files.end());

    auto reject = [&lib](std::optional<int> number, const std::string& why) {
        engine::Log::error("level file left out: " + why);
        engine::Notices::post("A level could not be loaded and was left out: " + why);
        lib.errors_.push_back(why);
        if (number) {
            lib.broken_.emplace_back(*number, why);
            // If level 3 is broken and 2 is the last good one, the highest is still 3.
            lib.highest_ = std::max(lib.highest_, *number);
        }
    };
    for (const auto& path : files) {
        const auto named = numberInName(path);
        try {
            const LevelData level = readLevelFile(path.string());
            if (named && *named != level.number)
                throw LevelFileError(path.string() + ": /number: is " + std::to_string(level.number) +
                                     " but the file name says level " + std::to_string(*named));
            if (const Entry* before = lib.entry(level.number))
                throw LevelFileError(path.string() + ": /number: level " + std::to_string(level.number) +
                                     " is already defined by " + before->file);
            lib.highest_ = std::max(lib.highest_, level.number);
            lib.entries_.push_back({level.number, level.file, level.placement, level.placementYaw});
        } catch (const LevelFileError& e) {
            reject(named, e.what());
        }
    }
    // Path order is not number order: 10.json sorts before 9.json.
    std::sort(lib.entries_.begin(), lib.entries_.end(), [](const Entry& a, const Entry& b) { return a.number < b.number; });
    return lib;
}

const LevelLibrary& LevelLibrary::shipped() {
    // The first call fixes the folder, so setAssetDirectory has to run before it.
    static const LevelLibrary lib = readFolder(assetPath("levels"));
    return lib;
}

const LevelLibrary::Entry* LevelLibrary::entry(int number) const {
    for (const auto& e : entries_)
        if (e.number == number) return &e;
    return nullptr;
}

std::unique_ptr<const LevelData> LevelLibrary::find(int number, std::string* why) const {
    const Entry* e = entry(number);
    if (!e) {
        if (why) *why = whyMissing(number);
        return nullptr;
    }
    std::string fault;
    try {
        auto level = std::make_unique<LevelData>(readLevelFile(e->file));
        // The file may have been replaced since the check, so its number is compared again.
        if (level->number == number) return level;
        fault = e->file + ": /number: is " + std::to_string(level->number) + " but was level " + std::to_string(number) +
                " when the game started";
    } catch (const LevelFileError& error) {
        fault = error.what();
    }
    engine::Log::error("level file changed since the game started: " + fault);
    engine::Notices::post("A level could not be loaded: " + fault);
    if (why) *why = fault;
    return nullptr;
}

std::string LevelLibrary::whyMissing(int number) const {
    // Entries come first because a number can also be in broken_, when a second file claimed it.
    if (entry(number)) return "";
    for (const auto& [n, why] : broken_)
        if (n == number) return why;
    return "level " + std::to_string(number) + " has no level file";
}

} // namespace content
