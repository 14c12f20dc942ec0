#pragma once
// One command of the scenario runner's table (ScenarioRunner.cpp).

#include "runner/ScenarioRunner.h"

#include <string>
#include <vector>

namespace runner {

struct ScenarioRunner::Command {
    const char* name;
    // What each word must be: n a number >= 0, x any number, i a whole
    // number, c a whole number >= 0, w any word; after ? the rest may be
    // left out; * takes any words.
    const char* args;
    const char* usage; // "NAME takes <usage>" when the words do not fit
    void (ScenarioRunner::*run)(const ScriptLine&);
    const char* firstChoices = "";  // "a|b": the words the first argument may be
    const char* secondChoices = ""; // the same for the second
    // Further checks before the run; answers why the line is broken, or "".
    std::string (*check)(const std::vector<std::string>& words) = nullptr;
};

// The checks of expect-car and expect-camera lines (RunnerWorld.cpp).
std::string checkReadoutLine(const std::vector<std::string>& words);
// expect-view: the comparison is one of < <= = != >= >.
std::string checkViewLine(const std::vector<std::string>& words);

} // namespace runner
