#include "runner/ScriptText.h"

#include "engine/data/OutsideFile.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace runner {
namespace {

// Splits on spaces; "double quotes" keep spaces inside one word.
std::vector<std::string> splitWords(std::string_view text, bool& ok) {
    std::vector<std::string> words;
    std::string cur;
    bool quoted = false, any = false;
    ok = true;
    for (char c : text) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (!quoted && (c == ' ' || c == '\t' || c == '\r')) {
            if (any) words.push_back(cur);
            cur.clear();
            any = false;
        } else if (!quoted && c == '#') {
            break;
        } else {
            cur += c;
            any = true;
        }
    }
    if (quoted) ok = false;
    if (any) words.push_back(cur);
    return words;
}

} // namespace

namespace {

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 170000
// libc++ before 17 (the web build's) has no floating-point from_chars:
// strtod, held to what from_chars accepts (no space, '+' or hex).
bool parseDouble(const std::string& s, double& v) {
    if (s.empty() || std::isspace(static_cast<unsigned char>(s[0])) || s[0] == '+' ||
        s.find_first_of("xX") != std::string::npos)
        return false;
    errno = 0;
    char* end = nullptr;
    v = std::strtod(s.c_str(), &end);
    return errno == 0 && end == s.c_str() + s.size();
}
#else
bool parseDouble(const std::string& s, double& v) {
    const char* end = s.data() + s.size();
    auto r = std::from_chars(s.data(), end, v);
    return r.ec == std::errc() && r.ptr == end;
}
#endif

} // namespace

// Numbers of a script: finite and at most a million (seconds, a time scale),
// so "inf", "nan" or 1e300 are script faults, not a clock that never stops.
bool parseNumber(const std::string& s, double& v) { return parseDouble(s, v) && std::isfinite(v) && std::fabs(v) <= 1e6; }

// Whole numbers of a script fit 32 bits (frames, keys, scene numbers): a
// larger one is a script fault, never wrapped.
bool parseInt(const std::string& s, long long& v) {
    const char* end = s.data() + s.size();
    auto r = std::from_chars(s.data(), end, v);
    return r.ec == std::errc() && r.ptr == end && v >= INT32_MIN && v <= INT32_MAX;
}

std::optional<ScriptText> ScriptText::parse(std::string_view text, std::string_view sourceName, std::string& error) {
    ScriptText out;
    int number = 0;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        const std::size_t nl = text.find('\n', pos);
        const std::string_view raw = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        ++number;
        const std::string where = std::string(sourceName) + ":" + std::to_string(number);
        bool ok = true;
        auto words = splitWords(raw, ok);
        if (!ok) {
            error = where + ": a quote is not closed";
            return std::nullopt;
        }
        if (!words.empty() && (words[0] == "flags" || words[0] == "settings" || words[0] == "clock")) {
            if (!out.lines.empty()) {
                error = where + ": \"" + words[0] + "\" belongs in the header, before the first command";
                return std::nullopt;
            }
            if (words[0] == "flags") {
                out.header.flags.insert(out.header.flags.end(), words.begin() + 1, words.end());
            } else if (words[0] == "clock") {
                // The day the run takes as today: the --clock flag, checked with the other flags.
                if (words.size() != 2) {
                    error = where + ": clock takes one date, YYYY-MM-DD";
                    return std::nullopt;
                }
                out.header.flags.push_back("--clock");
                out.header.flags.push_back(words[1]);
            } else if (words.size() != 2) {
                error = where + ": settings takes one file name";
                return std::nullopt;
            } else {
                out.header.settingsFile = words[1];
            }
        } else if (!words.empty()) {
            out.lines.push_back(ScriptLine{std::string(sourceName), number, std::move(words)});
        }
        if (nl == std::string_view::npos) break;
        pos = nl + 1;
    }
    return out;
}

std::optional<ScriptText> ScriptText::read(const std::string& path, std::string& error) {
    constexpr std::size_t kMostScriptBytes = 4 * 1024 * 1024;
    const engine::OutsideFile file = engine::OutsideFile::read(path, kMostScriptBytes);
    if (file.missing()) {
        error = path + ": cannot open the scenario file";
        return std::nullopt;
    }
    if (!file.ok()) {
        error = path + ": the scenario file " + file.why;
        return std::nullopt;
    }
    auto text = parse(file.text, path, error);
    if (text && !text->header.settingsFile.empty()) {
        const std::filesystem::path f(text->header.settingsFile);
        if (f.is_relative()) text->header.settingsFile = (std::filesystem::path(path).parent_path() / f).lexically_normal().string();
    }
    return text;
}

} // namespace runner

namespace runner {

std::string formatNumber(double v) {
    // The fewest digits that read back as the same value (as a float when the
    // value is one, so 179.98f prints as 179.98); the web's C++ library has
    // no floating-point to_chars.
    const auto f = static_cast<float>(v);
    const bool isFloat = static_cast<double>(f) == v;
    char buf[64];
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, v);
        const double back = std::strtod(buf, nullptr);
        if (isFloat ? static_cast<float>(back) == f : back == v) break;
    }
    return buf;
}

} // namespace runner
