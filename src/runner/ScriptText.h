#pragma once
// The text of a scenario script: lines of words, and the header lines at
// its top that say how the program is started for it (docs/scenarios.md).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace runner {

struct ScriptLine {
    std::string source;
    int number = 0;
    std::vector<std::string> words;
    std::string where() const { return source + ":" + std::to_string(number); }
};

// What the header asks of the program: command-line flags, and a settings
// file (resolved against the script's folder) read over the shipped ones in
// place of the player's.
struct ScriptHeader {
    std::vector<std::string> flags;
    std::string settingsFile;
};

struct ScriptText {
    std::vector<ScriptLine> lines; // the commands, header lines left out
    ScriptHeader header;

    // Splits the text into lines of words: spaces separate them, "double
    // quotes" keep spaces inside one, # starts a comment. Header lines
    // ("flags ...", "settings FILE") come before every command. On a fault
    // answers nothing and fills `error` with "SOURCE:LINE: what is wrong".
    static std::optional<ScriptText> parse(std::string_view text, std::string_view sourceName, std::string& error);
    // Reads a file; a missing file is an error naming it.
    static std::optional<ScriptText> read(const std::string& path, std::string& error);
};

bool parseNumber(const std::string& s, double& v);
bool parseInt(const std::string& s, long long& v);
// The shortest text that reads back as v, unrounded: a float's own digits
// when v holds a float (0.1f reads "0.1", not "0.100000001").
std::string formatNumber(double v);

} // namespace runner
