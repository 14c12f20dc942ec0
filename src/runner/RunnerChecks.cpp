// The scenario runner's checks of what the game logged, of part of a text,
// of an object that must not exist, of a control becoming usable, and of
// the game quitting.

#include "runner/ScenarioRunner.h"
#include "runner/LoggedLines.h"
#include "runner/World.h"

#include "engine/loop/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchReach.h"

#include <ostream>

namespace runner {
namespace {

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// Waits given without a time.
constexpr double kDefaultWaitSeconds = 10;

} // namespace

// Absent is what is asked for, not merely out of sight: an object that is found but hidden fails
// this check too.
void ScenarioRunner::cmdExpectMissing(const Line& line) {
    const std::string& name = line.words[1];
    if (engine::SceneObject* o = findObject(name))
        fail(line, "expected no object " + quoted(name) + ", saw " + quoted(o->path()) + (o->activeInHierarchy() ? " (shown)" : " (hidden)"));
}

void ScenarioRunner::cmdExpectTextContains(const Line& line) {
    const auto& w = line.words;
    engine::SceneObject* o = needObject(line, w[1]);
    if (!o) return;
    auto* t = o->getInChildren<engine::Text>();
    if (!t) return fail(line, quoted(w[1]) + " has no text label");
    // The part may sit anywhere in the label and must match letter for letter, capitals included.
    if (t->text.find(w[2]) == std::string::npos)
        fail(line, "expected the text on " + quoted(w[1]) + " to hold " + quoted(w[2]) + ", saw " + quoted(t->text));
}

void ScenarioRunner::cmdExpectLog(const Line& line) {
    const std::string& part = line.words[1];
    // A copy taken once, so the search runs without holding the log's lock, and lines logged after
    // this point are not considered.
    const std::vector<std::string> lines = log_->lines();
    for (const auto& l : lines)
        if (l.find(part) != std::string::npos) return;
    std::string last;
    const std::size_t n = lines.size();
    // Only the last three lines go into the message. With 5 lines i starts at 2, with 2 lines at
    // 0; the test keeps the unsigned subtraction from wrapping.
    for (std::size_t i = n > 3 ? n - 3 : 0; i < n; ++i) last += (last.empty() ? "" : " | ") + lines[i];
    fail(line, "expected a logged line holding " + quoted(part) + ", saw " + std::to_string(n) + " lines" +
                   (n ? ", the last: " + last : std::string()));
}

void ScenarioRunner::cmdWaitUntilTappable(const Line& line) {
    const auto& w = line.words;
    double s = kDefaultWaitSeconds;
    if (w.size() > 2) parseNumber(w[2], s);
    // The object must exist when the wait begins; a wrong name fails at once instead of using up
    // the whole wait.
    if (!needObject(line, w[1])) return;
    engine::TouchReach reach;
    const bool reached = waitFor(s, [&] {
        // Looked up afresh on each poll, since the game may destroy or replace the object between
        // frames. A pointer kept from before the wait could dangle.
        engine::SceneObject* o = findObject(w[1]);
        if (!o) return false;
        reach = engine::TouchReach::atCentre(*o);
        return reach.reaches();
    });
    if (!reached) {
        // reach still holds the verdict of the last poll that found the object, so it only
        // explains the failure while the object is there.
        const std::string why = findObject(w[1]) ? reach.why() : std::string("gone");
        fail(line, quoted(w[1]) + " did not become tappable within " + formatNumber(s) + " s; it is " + why);
    }
}

// The run ends here, as the window would close.
void ScenarioRunner::cmdExpectQuit(const Line& line) {
    if (!needWorld(line)) return;
    double s = 0;
    if (line.words.size() > 1) parseNumber(line.words[1], s);
    if (!waitFor(s, [&] { return world_->quitAsked(); }))
        fail(line, "expected the game to quit" + (s > 0 ? " within " + formatNumber(s) + " s" : std::string()) +
                       ", but it is still running");
}

// Answers true after reporting the failure, so the caller can end the run. Without a world there
// is nothing to ask, and the answer is false.
bool ScenarioRunner::quitUnexpected(const Line& line) {
    if (!world_ || !world_->quitAsked()) return false;
    fail(line, "the game quit on this line; the run ends here (expect-quit says a script wants it)");
    return true;
}

} // namespace runner
