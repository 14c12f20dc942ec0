/*
 * Checks a parsed script against a table of commands, then plays it line by line on a running
 * engine. The table ties a command name to a word pattern, a usage text and a handler method, and
 * run() looks each line up there twice: once to check it, once to call the handler. Handlers parse
 * their words again without testing the result, because the first pass has already refused bad
 * ones. They move the engine on through frame(), and report through fail(), which lets the run go
 * on, or scriptFault(), which stops it.
 */
#include "runner/ScenarioRunner.h"

#include "engine/loop/Engine.h"
#include "engine/input/Input.h"
#include "engine/core/Scene.h"
#include "engine/time/Clock.h"
#include "engine/loop/ManualClock.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "platform/KeyValueStore.h"
#include "runner/LoggedLines.h"
#include "runner/RunnerCommand.h"

#include <algorithm>
#include <cmath>
#include <ostream>

namespace runner {

namespace {

// What each word of a command must be: n a number >= 0, x any number, i a
// whole number, c a whole number >= 0, w any word; after ? the rest may be
// left out; * takes any words.
std::string checkWords(const ScenarioRunner::Command& c, const std::vector<std::string>& w) {
    // Walks the pattern and the words side by side, starting at word 1 because word 0 is the
    // command name. With "w ? n", the line "wait-until-tappable Play" uses up Play, passes the ?
    // and returns "" when no word is left for n. The same line ending in -1 returns "bad". The
    // caller only asks whether the result is empty.
    const std::string pattern = c.args;
    std::size_t at = 1;
    bool optional = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char k = pattern[i];
        if (k == ' ') continue;
        if (k == '?') {
            optional = true;
            continue;
        }
        if (k == '*') return "";
        if (at >= w.size()) return optional ? "" : "missing";
        const std::string& word = w[at++];
        double d = 0;
        long long n = 0;
        // A word that breaks its letter's rule is bad even after ?, since optional words may be
        // left out but not be wrong. A w needs no test here: any word will do.
        if ((k == 'n' && (!parseNumber(word, d) || d < 0 || !std::isfinite(d))) ||
            (k == 'x' && (!parseNumber(word, d) || !std::isfinite(d))) || (k == 'i' && !parseInt(word, n)) ||
            (k == 'c' && (!parseInt(word, n) || n < 0)))
            return "bad";
    }
    // Words left over after the pattern has run out are an error too, so "frames 3 4" is refused
    // rather than run as "frames 3".
    return at == w.size() ? "" : "extra";
}

} // namespace

const std::vector<ScenarioRunner::Command>& ScenarioRunner::commands() {
    using R = ScenarioRunner;
    // A row gives name, word pattern, usage text, handler, then optionally the words allowed
    // first, the words allowed second and a check of its own. The usage text completes "NAME takes
    // ..." in the error message. Several names share a handler, which tells them apart by
    // words[0], so renaming a command here means changing its handler as well. The table is
    // static, so the pointers command() hands out stay valid.
    static const std::vector<Command> table = {
        {"wait", "n", "a number of seconds", &R::cmdWait},
        {"wait-real", "n", "a number of seconds", &R::cmdWait},
        {"wait-until-shown", "w n", "an object and at most how many seconds of real time to wait", &R::cmdWaitUntil},
        {"wait-until-hidden", "w n", "an object and at most how many seconds of real time to wait", &R::cmdWaitUntil},
        {"wait-until-text", "w w n", "an object, a \"text\" and at most how many seconds to wait", &R::cmdWaitUntil},
        {"wait-until-key", "w i n", "a key, a whole number and at most how many seconds to wait", &R::cmdWaitUntil},
        {"wait-until-scene", "i n", "a scene number and at most how many seconds of real time to wait", &R::cmdWaitUntil},
        {"wait-until-car", "w w w ? n", "a field, < <= = != >= >, a value and optionally at most how many seconds of real time to wait",
         &R::cmdWaitUntilCar, "", "", checkReadoutLine},
        {"wait-until-tappable", "w ? n", "an object and optionally at most how many seconds of real time to wait", &R::cmdWaitUntilTappable},
        {"frames", "c", "a whole number", &R::cmdFrames},
        {"tap", "w", "an object name or path", &R::cmdTap},
        {"hold", "w n", "an object and a number of seconds", &R::cmdTap},
        {"tap-at", "w x x", "an object and a point in it as fractions of its width and height", &R::cmdTapAt},
        {"touch-down", "c w ? x x", "a finger number, an object and optionally a point in it as fractions", &R::cmdTouchDown},
        {"touch-move", "c x x ? n", "a finger number, a point as fractions of what it went down on and optionally seconds",
         &R::cmdTouchMove},
        {"touch-up", "c", "a finger number", &R::cmdTouchUp},
        {"drag", "w x x n", "an object, how far across and down (reference units) and a number of seconds", &R::cmdDrag},
        {"slide", "w x", "a slider and the value to drag it to", &R::cmdSlide},
        {"pinch", "w n n", "an object, how many times wider the fingers end and a number of seconds", &R::cmdPinch},
        {"expect-tappable", "w ? w", "an object and optionally no", &R::cmdExpectReach, "", "no"},
        {"expect-covered", "w ? w", "an object and optionally what covers it", &R::cmdExpectReach},
        {"key-down", "w", "a key as SDL names it (Up, Left, Space, W)", &R::cmdKey},
        {"key-up", "w", "a key as SDL names it (Up, Left, Space, W)", &R::cmdKey},
        {"press", "w n", "a key as SDL names it and a number of seconds", &R::cmdKey},
        {"set", "w i", "a key and a whole number", &R::cmdSetOrExpectKey},
        {"expect-key", "w i", "a key and a whole number", &R::cmdSetOrExpectKey},
        {"expect-shown", "w", "an object name or path", &R::cmdExpectShown},
        {"expect-hidden", "w", "an object name or path", &R::cmdExpectShown},
        {"expect-text", "w w", "an object and a \"text\"", &R::cmdExpectText},
        {"expect-text-contains", "w w", "an object and a \"part of its text\"", &R::cmdExpectTextContains},
        {"expect-missing", "w", "an object name or path", &R::cmdExpectMissing},
        {"expect-log", "w", "a \"part of a line\" the game logged", &R::cmdExpectLog},
        {"expect-quit", "? n", "at most how many seconds of real time to wait for the game to quit", &R::cmdExpectQuit},
        {"expect-scene", "i", "a scene number", &R::cmdExpectScene},
        {"expect-timescale", "x", "a number", &R::cmdExpectTimescale},
        {"focus", "w", "lost or gained", &R::cmdFocus, "lost|gained"},
        {"network", "w", "off, carrier or wifi", &R::cmdNetwork, "off|carrier|wifi"},
        {"load", "i", "the number of a registered scene", &R::cmdLoad},
        {"expect-car", "w w w", "a field (x y z speed heading gear scheme frozen hits sensor-front sensor-rear beep guides guide-end paint wheels), < <= = != >= > and a value",
         &R::cmdExpectCar, "", "", checkReadoutLine},
        {"expect-camera", "w w w", "a field (x y z yaw pitch object height distance follow-pitch), < <= = != >= > and a value",
         &R::cmdExpectCar, "", "", checkReadoutLine},
        {"expect-sound", "w ? c", "a clip name and optionally how many times it started", &R::cmdExpectRecord},
        {"expect-opened", "w ? c", "an address and optionally how many times", &R::cmdExpectRecord},
        {"expect-ad", "w ? c", "an ad call and optionally how many times (\"show banner@top\", interstitial, \"video rewardedVideo\")", &R::cmdExpectRecord},
        {"ad-event", "w w", "a notification (loaded failed closed left-application ready finished skipped) and an ad (banner@top, interstitial, rewardedVideo)",
         &R::cmdAdEvent, "loaded|failed|closed|left-application|ready|finished|skipped"},
        {"expect-image-shown", "w", "an object name or path", &R::cmdExpectImage},
        {"expect-image-hidden", "w", "an object name or path", &R::cmdExpectImage},
        {"expect-interactable", "w ? w", "an object and optionally yes or no", &R::cmdExpectInteractable, "", "yes|no"},
        {"expect-colour", "w x x x ? x", "an object and red, green, blue (and alpha) from 0 to 1", &R::cmdExpectColour},
        {"expect-view", "w w x", "a camera object, < <= = != >= > and its field of view in degrees (view size when orthographic)",
         &R::cmdExpectView, "", "", checkViewLine},
        {"dump", "? w", "at most a file name", &R::cmdDump},
        {"print", "*", "words", &R::cmdPrint},
    };
    return table;
}

// Matches the whole name exactly and returns null for an unknown one. Only the checking pass of
// run() has to test for null; the second pass relies on it.
const ScenarioRunner::Command* ScenarioRunner::command(const std::string& name) {
    for (const Command& c : commands())
        if (name == c.name) return &c;
    return nullptr;
}

// log_ is set from ownLog_, which works because the class declares ownLog_ first and members are
// initialised in the order of declaration, not of this list. Keep that order in the header.
ScenarioRunner::ScenarioRunner(engine::Engine& engine, platform::KeyValueStore* store, std::ostream& out)
    : engine_(engine), store_(store), out_(out), ownLog_(std::make_unique<LoggedLines>()), log_(ownLog_.get()) {}

ScenarioRunner::~ScenarioRunner() {
    // With no engine running there is nothing left to send the releases to, so they are skipped.
    if (!engine::Engine::running()) return;
    liftAll();
    releaseKeys();
}

// An unreadable or malformed script sets scriptError_ and prints the reason, but adds nothing to
// failures(). A caller that wants to tell a broken script from a failed expectation has to ask
// scriptError().
bool ScenarioRunner::runFile(const std::string& path) {
    std::string error;
    const auto script = ScriptText::read(path, error);
    if (!script) {
        out_ << error << "\n";
        scriptError_ = true;
        return false;
    }
    return run(*script);
}

bool ScenarioRunner::runText(std::string_view text, std::string_view sourceName) {
    std::string error;
    const auto script = ScriptText::parse(text, sourceName, error);
    if (!script) {
        out_ << error << "\n";
        scriptError_ = true;
        return false;
    }
    return run(*script);
}

bool ScenarioRunner::run(const ScriptText& script) {
    // Check every line first, so a typo at the end fails before anything runs.
    for (const Line& line : script.lines) {
        const Command* c = command(line.words[0]);
        if (!c) {
            scriptFault(line, "unknown command \"" + line.words[0] + "\"");
            return false;
        }
        const auto& w = line.words;
        bool ok = checkWords(*c, w).empty();
        auto among = [](const char* choices, const std::string& word) {
            // Bars around both the list and the word make only whole choices match:
            // "|lost|gained|" contains "|gained|" but not "|gain|".
            const std::string all = std::string("|") + choices + "|";
            return all.find("|" + word + "|") != std::string::npos;
        };
        if (ok && *c->firstChoices) ok = among(c->firstChoices, w[1]);
        // The second word may be optional, hence the size test. The first needs none, as the rows
        // that list first choices all require that word.
        if (ok && *c->secondChoices && w.size() > 2) ok = among(c->secondChoices, w[2]);
        // Runs only once the words fit the pattern, so the check can rely on their number and
        // kind. Its own reason is printed in place of the usage text.
        if (ok && c->check) {
            const std::string why = c->check(w);
            if (!why.empty()) {
                scriptFault(line, why);
                return false;
            }
        }
        if (!ok) {
            scriptFault(line, std::string(c->name) + " takes " + c->usage);
            return false;
        }
        // Compares addresses, not contents, so an earlier expect-quit is refused even when the
        // last line is the same command.
        if (w[0] == "expect-quit" && &line != &script.lines.back()) {
            scriptFault(line, "expect-quit ends the run: no command can follow it");
            return false;
        }
    }
    for (std::size_t i = 0; i < script.lines.size(); ++i) {
        const Line& line = script.lines[i];
        (this->*command(line.words[0])->run)(line);
        // A failed expectation does not stop here, so one run can report several failures. Only a
        // fault of the script ends it at once.
        if (scriptError_) return false;
        // The line before expect-quit is the one that may quit.
        const bool quitNext = i + 1 < script.lines.size() && script.lines[i + 1].words[0] == "expect-quit";
        // The order of the tests matters: quitUnexpected() is not called for expect-quit or for
        // the line just before it, where quitting is allowed.
        if (!quitNext && line.words[0] != "expect-quit" && quitUnexpected(line)) break;
    }
    return failures_.empty();
}

void ScenarioRunner::fail(const Line& line, const std::string& message) {
    const std::string text = line.where() + ": " + message;
    failures_.push_back(text);
    out_ << text << "\n";
}

// Unlike fail(), leaves failures_ alone. It does not interrupt the handler either, so a handler
// must return right after calling it.
void ScenarioRunner::scriptFault(const Line& line, const std::string& message) {
    out_ << line.where() << ": " << message << "\n";
    scriptError_ = true;
}

engine::SceneObject* ScenarioRunner::findObject(const std::string& name) const {
    engine::Scene* scene = engine_.scenes().active();
    engine::SceneObject* o = scene ? scene->find(name) : nullptr;
    return o ? o : engine_.persistentScene().find(name);
}

// On null the failure is already recorded, so callers just return and must not report it again.
engine::SceneObject* ScenarioRunner::needObject(const Line& line, const std::string& name) {
    engine::SceneObject* o = findObject(name);
    if (!o) fail(line, "no such object \"" + name + "\" in scene " + std::to_string(engine_.scenes().activeIndex()));
    return o;
}

void ScenarioRunner::frame() {
    engine::ManualClock(engine_).frames(1);
    // Has to come after the frame: input fed in before the call must still be there while the game
    // runs it.
    engine::Input::endFrame();
}

// Tests the condition before the first frame, so one that already holds costs no frame and a limit
// of 0 is a single look. The time comes from the engine's clock, which the frames run here move
// on.
bool ScenarioRunner::waitFor(double seconds, const std::function<bool()>& reached) {
    const std::int64_t end = engine_.clock().realNs() + engine::Clock::toNs(seconds);
    while (!reached()) {
        // Gives up 1000 ns early, so that a clock a rounding error short of the end does not cost
        // one more frame.
        if (engine_.clock().realNs() + 1000 >= end) return false;
        frame();
    }
    return true;
}

void ScenarioRunner::runRealSeconds(double seconds) {
    const std::int64_t end = engine_.clock().realNs() + engine::Clock::toNs(seconds);
    // The same slack as the engine's waits.
    while (engine_.clock().realNs() + 1000 < end) frame();
}

// --- the run: waits, frames, scenes ---

void ScenarioRunner::cmdWait(const Line& line) {
    double s = 0;
    parseNumber(line.words[1], s);
    if (line.words[0] == "wait-real") {
        // wait-real counts the engine's real time, while wait counts game time, which may stand
        // still, for instance at time scale 0. That is why only wait can fail, and why its message
        // shows the time scale.
        runRealSeconds(s);
    } else if (!engine::ManualClock(engine_).runGame(s, 216000)) {
        fail(line, "game time did not advance " + line.words[1] + " s (time scale " + std::to_string(engine::Time::timeScale()) + ")");
    }
}

void ScenarioRunner::cmdWaitUntil(const Line& line) {
    const auto& w = line.words;
    const std::string& cmd = w[0];
    double s = 0;
    // The limit is the last word of every command handled here, however many words come before it.
    parseNumber(w.back(), s);
    long long number = 0;
    // Both lambdas refer to this function's locals, which is fine because they are used before it
    // returns. seen is called only after the time is up, so it reports the state at that moment.
    std::function<bool()> reached;
    std::function<std::string()> seen;
    if (cmd == "wait-until-scene") {
        parseInt(w[1], number);
        reached = [&] { return engine_.scenes().activeIndex() == number; };
        seen = [&] { return "scene " + w[1] + " did not load within " + w[2] + " s; scene " +
                            std::to_string(engine_.scenes().activeIndex()) + " is loaded"; };
    } else if (cmd == "wait-until-key") {
        if (!store_) return scriptFault(line, "no key-value store is plugged in");
        parseInt(w[2], number);
        reached = [&] { return store_->readInt(w[1]) == number; };
        seen = [&] { return "key " + w[1] + " did not become " + w[2] + " within " + w[3] + " s; it is " +
                            std::to_string(store_->readInt(w[1])); };
    } else {
        // A misspelt name must neither pass as hidden nor wait its time out.
        if (!needObject(line, w[1])) return;
        // The object is looked up again on each test, because a scene change may remove it
        // meanwhile. Once gone it counts as hidden, never as shown.
        if (cmd == "wait-until-shown") {
            reached = [&] {
                engine::SceneObject* o = findObject(w[1]);
                return o && o->activeInHierarchy();
            };
            seen = [&] { return "\"" + w[1] + "\" was not shown within " + w[2] + " s"; };
        } else if (cmd == "wait-until-hidden") {
            reached = [&] {
                engine::SceneObject* o = findObject(w[1]);
                return !o || !o->activeInHierarchy();
            };
            seen = [&] { return "\"" + w[1] + "\" was still shown after " + w[2] + " s"; };
        } else {
            auto text = [&]() -> std::string {
                engine::SceneObject* o = findObject(w[1]);
                auto* t = o ? o->getInChildren<engine::Text>() : nullptr;
                return t ? t->text : std::string("(no text label)");
            };
            // Copies text, which belongs to this block and is gone by the time waitFor() runs.
            // Capturing it by reference would leave it dangling.
            reached = [&, text] { return text() == w[2]; };
            seen = [&, text] { return "\"" + w[1] + "\" did not read \"" + w[2] + "\" within " + w[3] + " s; it reads \"" + text() + "\""; };
        }
    }
    if (!waitFor(s, reached)) fail(line, seen());
}

void ScenarioRunner::cmdFrames(const Line& line) {
    long long n = 0;
    parseInt(line.words[1], n);
    for (long long i = 0; i < n; ++i) frame();
}

void ScenarioRunner::cmdSetOrExpectKey(const Line& line) {
    const auto& w = line.words;
    long long v = 0;
    parseInt(w[2], v);
    if (!store_) return scriptFault(line, "no key-value store is plugged in");
    // Done before the value is compared, so a key whose expectation fails is still listed in later
    // dumps, and only once.
    if (std::find(dumpKeys_.begin(), dumpKeys_.end(), w[1]) == dumpKeys_.end()) dumpKeys_.push_back(w[1]);
    if (w[0] == "set") {
        // The cast cannot wrap: parseInt() refuses anything outside 32 bits, so 2147483648 is
        // stopped in the checking pass.
        store_->writeInt(w[1], static_cast<std::int32_t>(v));
    } else if (const auto seen = store_->readInt(w[1]); seen != v) {
        fail(line, "expected key " + w[1] + " = " + w[2] + ", saw " + std::to_string(seen));
    }
}

void ScenarioRunner::cmdExpectShown(const Line& line) {
    const auto& w = line.words;
    const bool wantShown = w[0] == "expect-shown";
    engine::SceneObject* o = findObject(w[1]);
    // A missing object fails expect-hidden too, so a misspelt name cannot pass as hidden.
    if (!o) return fail(line, "expected \"" + w[1] + "\" " + (wantShown ? "shown" : "hidden") + ", but there is no such object");
    if (o->activeInHierarchy() != wantShown)
        fail(line, "expected \"" + w[1] + "\" " + (wantShown ? "shown" : "hidden") + ", saw it " + (wantShown ? "hidden" : "shown"));
}

void ScenarioRunner::cmdExpectText(const Line& line) {
    const auto& w = line.words;
    engine::SceneObject* o = needObject(line, w[1]);
    if (!o) return;
    auto* t = o->getInChildren<engine::Text>();
    if (!t) fail(line, "\"" + w[1] + "\" has no text label");
    else if (t->text != w[2]) fail(line, "expected text \"" + w[2] + "\" on \"" + w[1] + "\", saw \"" + t->text + "\"");
}

void ScenarioRunner::cmdExpectScene(const Line& line) {
    long long n = 0;
    parseInt(line.words[1], n);
    if (engine_.scenes().activeIndex() != n)
        fail(line, "expected scene " + line.words[1] + ", saw scene " + std::to_string(engine_.scenes().activeIndex()));
}

void ScenarioRunner::cmdExpectTimescale(const Line& line) {
    double s = 0;
    parseNumber(line.words[1], s);
    // Allows for rounding only: at scale 0.5, 0.5000000001 passes and 0.500001 does not.
    if (std::abs(engine::Time::timeScale() - s) > 1e-9)
        fail(line, "expected time scale " + line.words[1] + ", saw " + std::to_string(engine::Time::timeScale()));
}

void ScenarioRunner::cmdFocus(const Line& line) {
    if (line.words[1] == "lost") {
        // As the window does: fingers and keys let go without a click.
        liftAll();
        releaseKeys();
    }
    engine_.setFocus(line.words[1] == "gained");
    // Runs one frame so that the next line sees the game after it has run with the new focus.
    frame();
}

void ScenarioRunner::cmdLoad(const Line& line) {
    long long n = 0;
    parseInt(line.words[1], n);
    // Whether a scene is registered is known only to the engine, so this is tested when the line
    // runs, not in the checking pass. It counts as a script fault and stops the run.
    if (!engine_.scenes().has(static_cast<int>(n))) return scriptFault(line, "load takes the number of a registered scene");
    engine_.scenes().load(static_cast<int>(n));
    frame();
}

void ScenarioRunner::cmdPrint(const Line& line) {
    // Joins the words with single spaces. Quotes are already gone, but spaces inside them stay,
    // and print alone gives an empty line.
    for (std::size_t i = 1; i < line.words.size(); ++i) out_ << (i > 1 ? " " : "") << line.words[i];
    out_ << "\n";
}

} // namespace runner
