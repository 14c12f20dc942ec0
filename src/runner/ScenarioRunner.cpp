#include "runner/ScenarioRunner.h"

#include "engine/core/Engine.h"
#include "engine/core/Notices.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"
#include "engine/time/ManualClock.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "platform/KeyValueStore.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>

namespace runner {

struct ScenarioRunner::Line {
    std::string source;
    int number;
    std::vector<std::string> words;
    std::string where() const { return source + ":" + std::to_string(number); }
};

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
        } else if (!quoted && (c == ' ' || c == '\t')) {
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

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 170000
// libc++ before 17 (the web build's) has no floating-point from_chars:
// strtod, held to what from_chars accepts (no space, '+' or hex).
bool parseNumber(const std::string& s, double& v) {
    if (s.empty() || std::isspace(static_cast<unsigned char>(s[0])) || s[0] == '+' ||
        s.find_first_of("xX") != std::string::npos)
        return false;
    errno = 0;
    char* end = nullptr;
    v = std::strtod(s.c_str(), &end);
    return errno == 0 && end == s.c_str() + s.size();
}
#else
bool parseNumber(const std::string& s, double& v) {
    const char* end = s.data() + s.size();
    auto r = std::from_chars(s.data(), end, v);
    return r.ec == std::errc() && r.ptr == end;
}
#endif

bool parseInt(const std::string& s, long long& v) {
    const char* end = s.data() + s.size();
    auto r = std::from_chars(s.data(), end, v);
    return r.ec == std::errc() && r.ptr == end;
}

bool isUnder(const engine::SceneObject* o, const engine::SceneObject* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

} // namespace

ScenarioRunner::ScenarioRunner(engine::Engine& engine, platform::KeyValueStore* store, std::ostream& out)
    : engine_(engine), store_(store), out_(out) {}

bool ScenarioRunner::runFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        out_ << path << ": cannot open the scenario file\n";
        scriptError_ = true;
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return runText(ss.str(), path);
}

bool ScenarioRunner::runText(std::string_view text, std::string_view sourceName) {
    // Read every line first, so a typo at the end fails before anything runs.
    std::vector<Line> lines;
    int number = 0;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        const std::size_t nl = text.find('\n', pos);
        const std::string_view raw = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        ++number;
        bool ok = true;
        auto words = splitWords(raw, ok);
        if (!ok) {
            out_ << sourceName << ":" << number << ": a quote is not closed\n";
            scriptError_ = true;
            return false;
        }
        if (!words.empty()) lines.push_back(Line{std::string(sourceName), number, std::move(words)});
        if (nl == std::string_view::npos) break;
        pos = nl + 1;
    }
    for (const Line& line : lines) {
        if (!runLine(line)) {
            if (scriptError_) return false;
        }
    }
    return failures_.empty();
}

void ScenarioRunner::fail(const Line& line, const std::string& message) {
    const std::string text = line.where() + ": " + message;
    failures_.push_back(text);
    out_ << text << "\n";
}

engine::SceneObject* ScenarioRunner::findObject(const std::string& name) const {
    engine::Scene* scene = engine_.scenes().active();
    engine::SceneObject* o = scene ? scene->find(name) : nullptr;
    return o ? o : engine_.persistentScene().find(name);
}

void ScenarioRunner::tap(const Line& line, const std::string& target, double holdSeconds) {
    engine::SceneObject* o = findObject(target);
    if (!o) return fail(line, "no object named \"" + target + "\" in scene " + std::to_string(engine_.scenes().activeIndex()));
    if (!o->activeInHierarchy()) return fail(line, "\"" + target + "\" is hidden and cannot be tapped");
    const glm::vec2 p = engine::Ui::rectOf(*o).centre();
    engine::SceneObject* top = engine::Ui::hitTest(p);
    if (!top || (!isUnder(top, o) && !isUnder(o, top)))
        return fail(line, "\"" + target + "\" is covered by \"" + (top ? top->path() : std::string("nothing that takes touches")) + "\"");
    const int id = nextPointer_++;
    engine::ManualClock clock(engine_);
    engine::Ui::pointerDown(id, p);
    clock.frames(1);
    if (holdSeconds > 0) clock.runReal(holdSeconds);
    engine::Ui::pointerUp(id, p);
    clock.frames(1);
}

bool ScenarioRunner::runLine(const Line& line) {
    const auto& w = line.words;
    const std::string& cmd = w[0];
    engine::ManualClock clock(engine_);
    auto scriptFault = [&](const std::string& why) {
        out_ << line.where() << ": " << why << "\n";
        scriptError_ = true;
        return false;
    };
    auto arity = [&](std::size_t n) { return w.size() == n + 1; };
    const std::size_t before = failures_.size();

    if (cmd == "wait" || cmd == "wait-real") {
        double s = 0;
        if (!arity(1) || !parseNumber(w[1], s) || s < 0) return scriptFault(cmd + " takes a number of seconds");
        if (cmd == "wait-real") {
            clock.runReal(s);
        } else if (!clock.runGame(s, 216000)) {
            fail(line, "game time did not advance " + w[1] + " s (time scale " + std::to_string(engine::Time::timeScale()) + ")");
        }
    } else if (cmd == "wait-until-shown" || cmd == "wait-until-scene") {
        double s = 0;
        if (!arity(2) || !parseNumber(w[2], s) || s < 0)
            return scriptFault(cmd + " takes " + (cmd == "wait-until-shown" ? "an object" : "a scene number") +
                               " and at most how many seconds of real time to wait");
        long long wanted = -1;
        if (cmd == "wait-until-scene" && !parseInt(w[1], wanted)) return scriptFault("wait-until-scene takes a scene number");
        auto reached = [&] {
            if (cmd == "wait-until-scene") return engine_.scenes().activeIndex() == wanted;
            engine::SceneObject* o = findObject(w[1]);
            return o && o->activeInHierarchy();
        };
        if (!clock.runUntil(reached, s))
            fail(line, cmd == "wait-until-scene"
                           ? "scene " + w[1] + " did not load within " + w[2] + " s; scene " +
                                 std::to_string(engine_.scenes().activeIndex()) + " is loaded"
                           : "\"" + w[1] + "\" was not shown within " + w[2] + " s");
    } else if (cmd == "frames") {
        long long n = 0;
        if (!arity(1) || !parseInt(w[1], n) || n < 0) return scriptFault("frames takes a whole number");
        clock.frames(static_cast<int>(n));
    } else if (cmd == "tap") {
        if (!arity(1)) return scriptFault("tap takes an object name or path");
        tap(line, w[1], 0);
    } else if (cmd == "hold") {
        double s = 0;
        if (!arity(2) || !parseNumber(w[2], s) || s < 0) return scriptFault("hold takes an object and a number of seconds");
        tap(line, w[1], s);
    } else if (cmd == "set" || cmd == "expect-key") {
        long long v = 0;
        if (!arity(2) || !parseInt(w[2], v)) return scriptFault(cmd + " takes a key and a whole number");
        if (!store_) return scriptFault("no key-value store is plugged in");
        if (std::find(dumpKeys_.begin(), dumpKeys_.end(), w[1]) == dumpKeys_.end()) dumpKeys_.push_back(w[1]);
        if (cmd == "set") {
            store_->writeInt(w[1], static_cast<std::int32_t>(v));
        } else if (const auto seen = store_->readInt(w[1]); seen != v) {
            fail(line, "expected key " + w[1] + " = " + w[2] + ", saw " + std::to_string(seen));
        }
    } else if (cmd == "expect-shown" || cmd == "expect-hidden") {
        if (!arity(1)) return scriptFault(cmd + " takes an object name or path");
        engine::SceneObject* o = findObject(w[1]);
        const bool wantShown = cmd == "expect-shown";
        if (!o) {
            if (wantShown) fail(line, "expected \"" + w[1] + "\" shown, but there is no such object");
        } else if (o->activeInHierarchy() != wantShown) {
            fail(line, "expected \"" + w[1] + "\" " + (wantShown ? "shown" : "hidden") + ", saw it " +
                           (wantShown ? "hidden" : "shown"));
        }
    } else if (cmd == "expect-text") {
        if (!arity(2)) return scriptFault("expect-text takes an object and a \"text\"");
        engine::SceneObject* o = findObject(w[1]);
        auto* t = o ? o->getInChildren<engine::Text>() : nullptr;
        if (!t) fail(line, "\"" + w[1] + "\" has no text label");
        else if (t->text != w[2]) fail(line, "expected text \"" + w[2] + "\" on \"" + w[1] + "\", saw \"" + t->text + "\"");
    } else if (cmd == "expect-scene") {
        long long n = 0;
        if (!arity(1) || !parseInt(w[1], n)) return scriptFault("expect-scene takes a scene number");
        if (engine_.scenes().activeIndex() != n)
            fail(line, "expected scene " + w[1] + ", saw scene " + std::to_string(engine_.scenes().activeIndex()));
    } else if (cmd == "expect-timescale") {
        double s = 0;
        if (!arity(1) || !parseNumber(w[1], s)) return scriptFault("expect-timescale takes a number");
        if (std::abs(engine::Time::timeScale() - s) > 1e-9)
            fail(line, "expected time scale " + w[1] + ", saw " + std::to_string(engine::Time::timeScale()));
    } else if (cmd == "focus") {
        if (!arity(1) || (w[1] != "lost" && w[1] != "gained")) return scriptFault("focus takes lost or gained");
        engine_.setFocus(w[1] == "gained");
        clock.frames(1);
    } else if (cmd == "load") {
        long long n = 0;
        if (!arity(1) || !parseInt(w[1], n) || !engine_.scenes().has(static_cast<int>(n)))
            return scriptFault("load takes the number of a registered scene");
        engine_.scenes().load(static_cast<int>(n));
        clock.frames(1);
    } else if (cmd == "dump") {
        if (w.size() > 2) return scriptFault("dump takes at most a file name");
        dump(line);
    } else if (cmd == "print") {
        for (std::size_t i = 1; i < w.size(); ++i) out_ << (i > 1 ? " " : "") << w[i];
        out_ << "\n";
    } else {
        return scriptFault("unknown command \"" + cmd + "\"");
    }
    return failures_.size() == before;
}

void ScenarioRunner::dump(const Line& line) {
    nlohmann::json j;
    j["scene"] = engine_.scenes().activeIndex();
    j["gameTime"] = engine::Time::time();
    j["realTime"] = engine::Time::realtimeSinceStartup();
    j["timeScale"] = engine::Time::timeScale();
    j["frame"] = engine::Time::frameCount();
    nlohmann::json keys = nlohmann::json::object();
    if (store_)
        for (const auto& k : dumpKeys_) keys[k] = store_->readInt(k);
    j["keys"] = keys;
    nlohmann::json shown = nlohmann::json::array();
    for (const auto& e : engine::Ui::shownElements()) {
        nlohmann::json item;
        item["path"] = e.object->path();
        item["rect"] = {e.rect.x, e.rect.y, e.rect.w, e.rect.h};
        if (auto* t = e.object->get<engine::Text>()) item["text"] = t->text;
        shown.push_back(item);
    }
    j["shown"] = shown;
    j["notices"] = engine::Notices::all();
    const std::string text = j.dump(1);
    if (line.words.size() == 2) {
        std::ofstream f(line.words[1]);
        f << text << "\n";
        if (!f) fail(line, "cannot write the dump to " + line.words[1]);
    } else {
        out_ << text << "\n";
    }
}

} // namespace runner
