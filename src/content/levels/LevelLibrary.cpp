/*
 * Answers questions about checked levels from the entries that passed and the broken numbers with
 * their faults. The shipped library comes from one check held in a static, which
 * checkShippedAhead() advances in slices and shipped() finishes on first use. Level contents
 * aren't kept, so find() reads the file again.
 */
#include "content/levels/LevelLibrary.h"

#include "content/levels/AssetDirectory.h"
#include "content/levels/LevelFolderCheck.h"
#include "engine/core/Log.h"
#include "engine/core/Notices.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>

namespace content {
namespace {

std::string fileName(int number) {
    std::string digits = std::to_string(number);
    // Pads to three digits: 7 gives 007.json and 1234 stays 1234.json. The size test keeps the
    // unsigned subtraction from wrapping.
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    return digits + ".json";
}

} // namespace

// Names the levels from 1 to `upTo` that have no file at all, a run of
// them in one notice; an empty folder says that nothing can be played.
void LevelLibrary::tellMissing(int upTo) const {
    // Files that were there but all failed leave errors_ filled, so they don't count as an empty
    // folder.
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
        // Skips the run just named: with 4 to 6 missing, n becomes 6 and the loop goes on at 7.
        n = last;
    }
}

// A broken file counts as present, since check() has already reported it.
bool LevelLibrary::hasNoFile(int number) const {
    return !entry(number) &&
           std::none_of(broken_.begin(), broken_.end(), [number](const auto& b) { return b.first == number; });
}

LevelLibrary LevelLibrary::readFolder(const std::string& folder, int expected) {
    return LevelFolderCheck(folder, expected).finish();
}

namespace {
// The shipped folder's check, begun behind the splash or by the first use.
std::optional<LevelFolderCheck>& shippedCheck() {
    static std::optional<LevelFolderCheck> check;
    if (!check) check.emplace(assetPath("levels"), LevelLibrary::shippedLevelCount);
    return check;
}
} // namespace

bool LevelLibrary::checkShippedAhead(std::chrono::nanoseconds budget) {
    static bool finished = false;
    // Once shipped() has run, the check has no file left, so step() returns true without touching
    // the library it gave away.
    if (!finished) finished = shippedCheck()->step(budget);
    return finished;
}

const LevelLibrary& LevelLibrary::shipped() {
    static const LevelLibrary lib = shippedCheck()->finish();
    return lib;
}

// A linear search, because check() calls it while the entries are still in path order.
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
        // The file may have changed since the check, so its number is compared again; a mismatch
        // is reported like a read fault.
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
    // The entry comes first: a refused duplicate puts its number in broken_ although the level
    // itself passed.
    if (entry(number)) return "";
    for (const auto& [n, why] : broken_)
        if (n == number) return why;
    return "level " + std::to_string(number) + " has no level file (" +
           (std::filesystem::path(folder_) / fileName(number)).string() + ")";
}

} // namespace content
