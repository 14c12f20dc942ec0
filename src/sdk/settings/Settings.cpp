/*
 * Fills a Settings object from TOML text and collects a message for each thing it could not use.
 * Files are applied one after the other onto the same object, so a later file overrides only the
 * keys it names. The text of each file is read under a size cap, scanned by nestingFault, parsed,
 * and then matched against the table from keys(), whose entries check a value and store it in its
 * field. Faults travel back as lists of texts, which report sends out once the files are done.
 */
#include "sdk/settings/Settings.h"

#include "engine/core/Log.h"
#include "engine/core/Notices.h"
#include "engine/data/OutsideFile.h"
#include "sdk/ads/AdPlacementName.h"
#include "sdk/device/UrlPolicy.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>

namespace sdk {
namespace {

// Gives "file:line:column", the same form nestingFault builds for itself, so messages from before
// and after parsing look alike.
std::string place(const std::string& source, const toml::source_region& where) {
    return source + ":" + std::to_string(where.begin.line) + ":" + std::to_string(where.begin.column);
}

// One known key: where it lives in the file and how it is applied.
struct Key {
    // Table and name joined by a dot form both the path looked up in the document and the spelling
    // used in messages, such as "ads.app_id".
    const char* table;
    const char* name;
    // Answers an empty text when applied, else the fault.
    std::function<std::string(Settings&, const toml::node&)> apply;
};

// field picks the member out of whichever Settings it is given, so the one shared key table can
// serve any object. The lambda holds field by copy because it outlives this call. value_exact does
// no conversion, so a number or a flag is refused rather than turned into text.
std::function<std::string(Settings&, const toml::node&)> textKey(std::function<std::string&(Settings&)> field) {
    return [field](Settings& s, const toml::node& n) -> std::string {
        const auto v = n.value_exact<std::string>();
        if (!v) return "must be a text in quotes";
        field(s) = *v;
        return {};
    };
}

std::function<std::string(Settings&, const toml::node&)> addressKey(std::function<std::string&(Settings&)> field) {
    return [field](Settings& s, const toml::node& n) -> std::string {
        const auto v = n.value_exact<std::string>();
        if (!v) return "must be an https:// address in quotes";
        // The check runs before the store, so a refused address never reaches the settings and the
        // earlier one stays in use.
        if (auto why = UrlPolicy::refusal(*v); !why.empty()) return "is refused: " + why;
        field(s) = *v;
        return {};
    };
}

std::function<std::string(Settings&, const toml::node&)> flagKey(std::function<bool&(Settings&)> field) {
    return [field](Settings& s, const toml::node& n) -> std::string {
        const auto v = n.value_exact<bool>();
        if (!v) return "must be true or false";
        field(s) = *v;
        return {};
    };
}

std::function<std::string(Settings&, const toml::node&)> secondsKey(std::function<double&(Settings&)> field,
                                                                    double most) {
    return [field, most](Settings& s, const toml::node& n) -> std::string {
        // Unlike the other kinds, this one takes whole numbers and fractions alike: both 5 and 5.0
        // are stored as 5.0.
        if (!n.is_number()) return "must be a number of seconds";
        const double v = *n.value<double>();
        // Written as a negated range because TOML allows nan, which fails every comparison;
        // testing v < 0 || v > most would let it through.
        if (!(v >= 0 && v <= most)) return "must be between 0 and " + std::to_string(static_cast<int>(most)) + " seconds";
        field(s) = v;
        return {};
    };
}

std::function<std::string(Settings&, const toml::node&)> countKey(std::function<int&(Settings&)> field, int most) {
    return [field, most](Settings& s, const toml::node& n) -> std::string {
        const auto v = n.value_exact<std::int64_t>();
        // The range is tested on the 64-bit value, so the narrowing to int below cannot lose
        // anything.
        if (!v || *v < 0 || *v > most) return "must be a whole number from 0 to " + std::to_string(most);
        field(s) = static_cast<int>(*v);
        return {};
    };
}

// A list of banner placements, each named by size and anchor; an unknown
// name refuses the whole list, so a typo never empties a placement unseen.
std::function<std::string(Settings&, const toml::node&)> placementsKey(
    std::function<std::vector<std::string>&(Settings&)> field) {
    return [field](Settings& s, const toml::node& n) -> std::string {
        const toml::array* list = n.as_array();
        if (!list) return "must be a list of placements in quotes, such as [\"banner@top\"]";
        // Names gather here and reach the field only once the whole list has passed, so a bad
        // third name does not leave the first two applied. An empty list passes and clears the
        // field.
        std::vector<std::string> names;
        for (const toml::node& item : *list) {
            const auto v = item.value_exact<std::string>();
            if (!v) return "must be a list of placements in quotes, such as [\"banner@top\"]";
            if (!isAdPlacementName(*v))
                return "names an unknown placement \"" + *v + "\" (known: " + adPlacementNames() + ")";
            names.push_back(*v);
        }
        field(s) = std::move(names);
        return {};
    };
}

// Built on the first call and shared afterwards. A setting missing from this table is reported as
// unknown when a file uses it, so a new field needs an entry here. The number given to secondsKey
// and countKey is the largest value accepted, itself included.
const std::vector<Key>& keys() {
    static const std::vector<Key> all{
        {"ads", "app_id", textKey([](Settings& s) -> std::string& { return s.ads.appId; })},
        {"ads", "banner_unit_id", textKey([](Settings& s) -> std::string& { return s.ads.bannerUnitId; })},
        {"ads", "interstitial_unit_id", textKey([](Settings& s) -> std::string& { return s.ads.interstitialUnitId; })},
        {"ads", "test_banner_unit_id", textKey([](Settings& s) -> std::string& { return s.ads.testBannerUnitId; })},
        {"ads", "test_interstitial_unit_id",
         textKey([](Settings& s) -> std::string& { return s.ads.testInterstitialUnitId; })},
        {"ads", "test_mode", flagKey([](Settings& s) -> bool& { return s.ads.testMode; })},
        {"ads", "rewarded_game_id", textKey([](Settings& s) -> std::string& { return s.ads.rewardedGameId; })},
        {"promotion", "bike", addressKey([](Settings& s) -> std::string& { return s.promotion.bike; })},
        {"promotion", "tank", addressKey([](Settings& s) -> std::string& { return s.promotion.tank; })},
        {"promotion", "cycle", addressKey([](Settings& s) -> std::string& { return s.promotion.cycle; })},
        {"promotion", "shooting", addressKey([](Settings& s) -> std::string& { return s.promotion.shooting; })},
        {"promotion", "bike_name", textKey([](Settings& s) -> std::string& { return s.promotion.bikeName; })},
        {"promotion", "bike_line", textKey([](Settings& s) -> std::string& { return s.promotion.bikeLine; })},
        {"promotion", "tank_name", textKey([](Settings& s) -> std::string& { return s.promotion.tankName; })},
        {"promotion", "tank_line", textKey([](Settings& s) -> std::string& { return s.promotion.tankLine; })},
        {"promotion", "cycle_name", textKey([](Settings& s) -> std::string& { return s.promotion.cycleName; })},
        {"promotion", "cycle_line", textKey([](Settings& s) -> std::string& { return s.promotion.cycleLine; })},
        {"promotion", "shooting_name", textKey([](Settings& s) -> std::string& { return s.promotion.shootingName; })},
        {"promotion", "shooting_line", textKey([](Settings& s) -> std::string& { return s.promotion.shootingLine; })},
        {"links", "store_page", addressKey([](Settings& s) -> std::string& { return s.links.storePage; })},
        {"links", "developer_page", addressKey([](Settings& s) -> std::string& { return s.links.developerPage; })},
        {"links", "privacy_policy", addressKey([](Settings& s) -> std::string& { return s.links.privacyPolicy; })},
        {"local_ads", "load_delay_seconds",
         secondsKey([](Settings& s) -> double& { return s.localAds.loadDelaySeconds; }, 600)},
        {"local_ads", "fail_loads", flagKey([](Settings& s) -> bool& { return s.localAds.failLoads; })},
        {"local_ads", "fail_videos", flagKey([](Settings& s) -> bool& { return s.localAds.failVideos; })},
        {"local_ads", "interstitial_close_delay_seconds",
         secondsKey([](Settings& s) -> double& { return s.localAds.interstitialCloseDelaySeconds; }, 600)},
        {"local_ads", "video_seconds", secondsKey([](Settings& s) -> double& { return s.localAds.videoSeconds; }, 600)},
        {"ad_caps", "enabled", flagKey([](Settings& s) -> bool& { return s.adCaps.enabled; })},
        {"ad_caps", "first_levels_without_breaks",
         countKey([](Settings& s) -> int& { return s.adCaps.firstLevelsWithoutBreaks; }, 1000)},
        {"ad_caps", "first_seconds_without_breaks",
         secondsKey([](Settings& s) -> double& { return s.adCaps.firstSecondsWithoutBreaks; }, 86400)},
        {"ad_caps", "seconds_between_breaks",
         secondsKey([](Settings& s) -> double& { return s.adCaps.secondsBetweenBreaks; }, 86400)},
        {"ad_caps", "only_after_parks", flagKey([](Settings& s) -> bool& { return s.adCaps.onlyAfterParks; })},
        {"ad_caps", "banner_placements",
         placementsKey([](Settings& s) -> std::vector<std::string>& { return s.adCaps.bannerPlacements; })},
    };
    return all;
}

// The TOML parser goes one call deeper for every part of a dotted key or a
// table header, so a key of some ten thousand parts runs it out of stack.
// Ours have two ("ads.app_id"); a key of more than kMostKeyParts parts, or
// inline tables nested more than kMostInlineDepth deep, is refused here,
// before the parser sees the text. Strings and comments are stepped over.
constexpr int kMostKeyParts = 16;
constexpr int kMostInlineDepth = 16;

// Answers the first fault with its place, or nothing when the text is shallow enough to parse.
// This is a rough scan, not a syntax check: malformed text passes through and is left for the
// parser to refuse.
std::optional<std::string> nestingFault(std::string_view text, const std::string& source) {
    int line = 1;
    std::size_t lineStart = 0;
    int dots = 0;
    int braces = 0;
    // Captures by reference, so it uses the line and lineStart of the moment it is called. Columns
    // start at 1 and count bytes.
    auto at = [&](std::size_t i) {
        return source + ":" + std::to_string(line) + ":" + std::to_string(i - lineStart + 1) + ": ";
    };
    // Branches that skip ahead leave i on the last character they used, and the ++i here moves
    // past it. A comment stops just before its newline, so the line count and the dot count are
    // still handled by the first branch.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
            lineStart = i + 1;
            dots = 0;
        } else if (c == '#') {
            while (i + 1 < text.size() && text[i + 1] != '\n') ++i;
        } else if (c == '"' || c == '\'') {
            // A string: basic ones have escapes, literal ones none; tripled
            // quotes open a string that may span lines.
            const bool multi = text.substr(i, 3) == std::string_view(c == '"' ? "\"\"\"" : "'''");
            // j starts inside the string, past the one or three opening quotes.
            std::size_t j = i + (multi ? 3 : 1);
            while (j < text.size()) {
                // An escape is skipped as a pair, so \" does not end the string. A backslash at a
                // line end takes the newline with it, which therefore has to be counted here.
                if (c == '"' && text[j] == '\\' && j + 1 < text.size()) {
                    if (text[j + 1] == '\n') {
                        ++line;
                        lineStart = j + 2;
                    }
                    j += 2;
                    continue;
                }
                if (text[j] == '\n') {
                    if (!multi) break; // an unclosed line string: the parser refuses it
                    ++line;
                    lineStart = j + 1;
                }
                // In a tripled string a single quote character is content; only three in a row
                // close it.
                if (text[j] == c && (!multi || text.substr(j, 3) == text.substr(i, 3))) break;
                ++j;
            }
            if (multi && j < text.size()) {
                // The closing quotes may follow one or two quotes of the string's own.
                std::size_t end = j + 3;
                while (end < text.size() && end < j + 5 && text[end] == c) ++end;
                // For a""""" at the end of a tripled string, j is at the first of five quotes and
                // end stops at j + 5, so j becomes the last quote. Stopping at the third would
                // make the remaining two look like a new string.
                j = end - 1;
            } else if (j < text.size() && text[j] == '\n') {
                // Steps back so that the main loop lands on the newline and counts it.
                --j;
            }
            i = std::min(j, text.size());
        } else if (c == '.') {
            // The count is of dots, one fewer than the parts: 15 dots make 16 parts and pass, the
            // 16th dot makes 17 and is refused. A fraction such as 1.5 adds a single dot, since
            // the "=" before it reset the count.
            if (++dots >= kMostKeyParts)
                return at(i) + "a key of more than " + std::to_string(kMostKeyParts) + " dotted parts (the file is ignored)";
        } else if (c == '{') {
            // A key inside the braces starts its own count. The depth, unlike the dots, carries
            // over line ends; 16 open braces pass and the 17th is refused.
            dots = 0;
            if (++braces > kMostInlineDepth)
                return at(i) + "inline tables nested more than " + std::to_string(kMostInlineDepth) +
                       " deep (the file is ignored)";
        } else if (c == '}') {
            dots = 0;
            // A stray closing brace must not take the depth below zero, or it would allow deeper
            // nesting later.
            if (braces > 0) --braces;
        } else if (c == '=' || c == ',' || c == '[' || c == ']') {
            dots = 0;
        }
    }
    return std::nullopt;
}

void report(const std::vector<std::string>& problems) {
    for (const auto& p : problems) {
        engine::Log::error(p);
        engine::Notices::post("Settings: " + p);
    }
}

} // namespace

// Changes settings in place and answers the problems, empty when there were none. The first two
// checks return before any key is applied, so text that is too deep or does not parse leaves
// settings untouched.
std::vector<std::string> applySettingsText(Settings& settings, std::string_view text, const std::string& sourceName) {
    std::vector<std::string> problems;
    // This must come before the parse: running out of stack ends the process and cannot be caught
    // like a parse_error.
    if (auto fault = nestingFault(text, sourceName)) {
        problems.push_back(*fault);
        return problems;
    }
    toml::table doc;
    try {
        doc = toml::parse(text, sourceName);
    } catch (const toml::parse_error& e) {
        problems.push_back(place(sourceName, e.source()) + ": " + std::string(e.description()) +
                           " (the file is ignored)");
        return problems;
    }

    // Key by key: a bad value leaves only its own key as it was.
    std::set<std::string> known;
    for (const Key& k : keys()) {
        // Recorded before the lookup, so the set covers the whole key table and not just the keys
        // this file happens to contain.
        known.insert(std::string(k.table) + "." + k.name);
        const toml::node* node = doc.at_path(std::string(k.table) + "." + k.name).node();
        // An absent key is no fault and keeps its earlier value, which lets a user's file hold
        // only the settings it changes.
        if (!node) continue;
        // With load_delay_seconds = 700 the limit of 600 makes apply answer a fault, the old delay
        // stays, and the loop goes on to the next key.
        if (auto fault = k.apply(settings, *node); !fault.empty())
            problems.push_back(place(sourceName, node->source()) + ": " + k.table + "." + k.name + " " + fault +
                               " (the value before it stays)");
    }
    // A second pass from the document's side finds what the key table does not name, such as
    // misspelt keys. These are reported but do not stop the known ones from applying.
    for (const auto& [tableName, tableNode] : doc) {
        const std::string t(tableName.str());
        const toml::table* table = tableNode.as_table();
        // A name at the top level that is not a table, such as test_mode = true above the first
        // header, cannot match because the known keys all live in tables.
        if (!table) {
            problems.push_back(place(sourceName, tableNode.source()) + ": unknown setting \"" + t + "\"");
            continue;
        }
        for (const auto& [name, node] : *table)
            if (!known.count(t + "." + std::string(name.str())))
                problems.push_back(place(sourceName, node.source()) + ": unknown setting \"" + t + "." +
                                   std::string(name.str()) + "\"");
    }
    return problems;
}

// The first variable that is set and not empty decides, whether or not the file exists.
// BAYPARK_SETTINGS names the file itself, the other two a folder above it; with none of them the
// path is relative to the working directory.
std::filesystem::path userSettingsPath() {
    if (const char* p = std::getenv("BAYPARK_SETTINGS"); p && *p) return p;
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x)
        return std::filesystem::path(x) / "baypark" / "settings.toml";
    if (const char* h = std::getenv("HOME"); h && *h)
        return std::filesystem::path(h) / ".config" / "baypark" / "settings.toml";
    return std::filesystem::path("baypark-settings.toml");
}

namespace {
// Ours is under 3 KB; the cap keeps a huge file from being parsed at all.
constexpr std::size_t kMostSettingsBytes = 256 * 1024;

// Reads and applies one file; answers the problems found.
std::vector<std::string> applyFile(Settings& settings, const std::filesystem::path& file, bool mustExist) {
    const engine::OutsideFile read = engine::OutsideFile::read(file, kMostSettingsBytes);
    if (read.missing()) {
        // Having no user file is normal, so it gives no message; mustExist is set for the defaults
        // file.
        if (!mustExist) return {};
        return {file.string() + ": the settings file is missing"};
    }
    if (!read.ok()) return {file.string() + ": the settings file " + read.why + " (the file is ignored)"};
    return applySettingsText(settings, read.text, file.string());
}
} // namespace

// The defaults go first so that the user's values win. If the defaults set video_seconds to 15 and
// the user's file says 20, the result is 20; if it says 900, that is refused and 15 stays. A
// failed file never stops the load: whatever was set before it remains.
Settings loadSettings(const std::filesystem::path& defaultsFile, const std::optional<std::filesystem::path>& userFile) {
    Settings settings;
    auto problems = applyFile(settings, defaultsFile, true);
    if (userFile) {
        auto more = applyFile(settings, *userFile, false);
        problems.insert(problems.end(), more.begin(), more.end());
    }
    report(problems);
    return settings;
}

} // namespace sdk
