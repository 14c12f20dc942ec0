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
    if (stem.empty() || stem.size() > 6 || !std::all_of(stem.begin(), stem.end(), [](unsigned char c) { return std::isdigit(c); }))
        return std::nullopt;
    return std::stoi(stem);
}

std::string fileName(int number) {
    std::string digits = std::to_string(number);
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    return digits + ".json";
}

} // namespace

// Names the levels from 1 to `upTo` that have no file at all, a run of
// them in one notice; an empty folder says that nothing can be played.
void LevelLibrary::tellMissing(int upTo) const {
    if (highest_ == 0 && errors_.empty() && upTo > 0) {
        const std::string why = folder_ + ": no level files (" + fileName(1) + " to " + fileName(upTo) + ")";
        engine::Log::error(why);
        engine::Notices::post("No level can be played: " + why);
        return;
    }
    for (int n = 1; n <= upTo; ++n) {
        if (!hasNoFile(n)) continue;
        int last = n;
        while (last < upTo && hasNoFile(last + 1)) ++last;
        const std::string first = (std::filesystem::path(folder_) / fileName(n)).string();
        const std::string why = last == n ? first + " is missing: level " + std::to_string(n) + " cannot be played"
                                          : first + " to " + fileName(last) + " are missing: levels " +
                                                std::to_string(n) + " to " + std::to_string(last) + " cannot be played";
        engine::Log::error(why);
        engine::Notices::post("A level file is missing: " + why);
        n = last;
    }
}

bool LevelLibrary::hasNoFile(int number) const {
    return !entry(number) &&
           std::none_of(broken_.begin(), broken_.end(), [number](const auto& b) { return b.first == number; });
}

LevelLibrary LevelLibrary::readFolder(const std::string& folder, int expected) {
    LevelLibrary lib;
    lib.folder_ = folder;
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        if (e.path().extension() == ".json") files.push_back(e.path());
    if (ec) {
        const std::string why = folder + ": cannot read the level folder: " + ec.message();
        engine::Log::error(why);
        engine::Notices::post("Levels could not be loaded: " + why);
        lib.errors_.push_back(why);
        return lib;
    }
    std::sort(files.begin(), files.end());

    auto reject = [&lib](std::optional<int> number, const std::string& why) {
        engine::Log::error("level file left out: " + why);
        engine::Notices::post("A level could not be loaded and was left out: " + why);
        lib.errors_.push_back(why);
        if (number) {
            lib.broken_.emplace_back(*number, why);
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
    std::sort(lib.entries_.begin(), lib.entries_.end(), [](const Entry& a, const Entry& b) { return a.number < b.number; });
    lib.tellMissing(std::max(lib.highest_, expected));
    return lib;
}

const LevelLibrary& LevelLibrary::shipped() {
    static const LevelLibrary lib = readFolder(assetPath("levels"), shippedLevelCount);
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
    if (entry(number)) return "";
    for (const auto& [n, why] : broken_)
        if (n == number) return why;
    return "level " + std::to_string(number) + " has no level file (" +
           (std::filesystem::path(folder_) / fileName(number)).string() + ")";
}

} // namespace content
