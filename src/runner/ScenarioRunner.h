#pragma once
// Plays a scenario script against a running engine, headless, as a player's
// hands would: taps, holds, drags, slides and pinches through the
// interface's hit testing, any number of fingers at once, keys through the
// window's keyboard path; waits; stored keys; expectations on the
// interface and on the world (the car, sounds, addresses, ads); focus and
// network changes; state dumps. The format is in docs/scenarios.md.
//
// The commands live by concern: ScenarioRunner.cpp (the run, waits, keys
// of the record, scenes), RunnerTouches.cpp (fingers), RunnerKeys.cpp
// (keyboard), RunnerWorld.cpp (world readouts, expectations on them, dump).

#include "runner/ScriptText.h"

#include <glm/glm.hpp>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Engine;
class SceneObject;
} // namespace engine
namespace platform {
class KeyValueStore;
}

namespace runner {

class Keyboard;
class LoggedLines;
class World;

class ScenarioRunner {
public:
    // `store` may be null; key commands then fail with a clear message.
    ScenarioRunner(engine::Engine& engine, platform::KeyValueStore* store, std::ostream& out);
    // Lifts the fingers and lets go of the keys a script left down.
    ~ScenarioRunner();

    // Keys listed in every dump besides those the script touched.
    void setDumpKeys(std::vector<std::string> keys) { dumpKeys_ = std::move(keys); }
    // Without a world the world's commands fail; without a keyboard, the keys'.
    void setWorld(World* world) { world_ = world; }
    void setKeyboard(Keyboard* keyboard) { keyboard_ = keyboard; }
    // What expect-log reads: by default the lines logged since the runner
    // was made; the program hands over the ones kept since it started.
    void setLog(const LoggedLines* log) { log_ = log; }

    // Runs the whole script. False when a line failed: each failure is
    // printed as "FILE:LINE: ..." with what was expected and what was seen.
    // Every line is checked before the first one runs.
    bool runFile(const std::string& path);
    bool runText(std::string_view text, std::string_view sourceName);
    bool run(const ScriptText& script);

    const std::vector<std::string>& failures() const { return failures_; }
    // Set when the script itself is broken (unknown command, bad number).
    bool scriptError() const { return scriptError_; }

    struct Command;

private:
    using Line = ScriptLine;
    static const std::vector<Command>& commands();
    static const Command* command(const std::string& name);

    void fail(const Line& line, const std::string& message);
    // A fault of the script found while it runs (a scene that is not
    // registered, a field that does not exist): stops the run.
    void scriptFault(const Line& line, const std::string& message);
    // The loaded scene first, then the objects that survive scene loads.
    engine::SceneObject* findObject(const std::string& name) const;
    // The object, or a failure saying there is no such object.
    engine::SceneObject* needObject(const Line& line, const std::string& name);
    // One frame; the frame's input movement is then cleared, as the window does.
    void frame();
    void runRealSeconds(double seconds);
    // Runs frames until `reached` holds; false when that much real time
    // passed first.
    bool waitFor(double seconds, const std::function<bool()>& reached);

    // ScenarioRunner.cpp
    void cmdWait(const Line&);
    void cmdWaitUntil(const Line&);
    void cmdFrames(const Line&);
    void cmdSetOrExpectKey(const Line&);
    void cmdExpectShown(const Line&);
    void cmdExpectText(const Line&);
    void cmdExpectScene(const Line&);
    void cmdExpectTimescale(const Line&);
    void cmdFocus(const Line&);
    void cmdLoad(const Line&);
    void cmdPrint(const Line&);
    // RunnerTouches.cpp
    void cmdTap(const Line&);
    void cmdTapAt(const Line&);
    void cmdTouchDown(const Line&);
    void cmdTouchMove(const Line&);
    void cmdTouchUp(const Line&);
    void cmdDrag(const Line&);
    void cmdSlide(const Line&);
    void cmdPinch(const Line&);
    void cmdExpectReach(const Line&);
    void touch(const Line& line, const std::string& target, glm::vec2 fraction, double holdSeconds);
    void fingerDown(int pointer, glm::vec2 at);
    void fingerMove(int pointer, glm::vec2 to);
    void fingerUp(int pointer);
    void liftAll();
    // RunnerKeys.cpp
    void cmdKey(const Line&);
    void releaseKeys();
    // RunnerWorld.cpp
    void cmdNetwork(const Line&);
    void cmdExpectCar(const Line&);
    void cmdExpectRecord(const Line&);
    void cmdExpectImage(const Line&);
    void cmdExpectInteractable(const Line&);
    void cmdExpectColour(const Line&);
    void cmdExpectView(const Line&);
    void cmdDump(const Line&);
    void cmdWaitUntilCar(const Line&);
    void cmdAdEvent(const Line&);
    // What is wrong with an expect-car or expect-camera line now ("" when it holds).
    std::string readoutMismatch(const Line& line);
    bool needWorld(const Line& line);
    // RunnerChecks.cpp
    void cmdExpectMissing(const Line&);
    void cmdExpectTextContains(const Line&);
    void cmdExpectLog(const Line&);
    void cmdWaitUntilTappable(const Line&);
    void cmdExpectQuit(const Line&);
    // After a line not followed by expect-quit: a quit ends the run, failed.
    bool quitUnexpected(const Line& line);

    engine::Engine& engine_;
    platform::KeyValueStore* store_;
    std::ostream& out_;
    World* world_ = nullptr;
    Keyboard* keyboard_ = nullptr;
    std::vector<std::string> dumpKeys_;
    std::vector<std::string> failures_;
    bool scriptError_ = false;
    int nextPointer_ = 100;
    std::map<int, glm::vec2> fingers_;  // pointer id -> where it is down
    struct NamedFinger {
        int pointer;
        std::string object; // what it went down on
    };
    std::map<int, NamedFinger> namedFingers_; // touch-down ID -> its finger
    std::vector<std::string> keysDown_;
    std::unique_ptr<LoggedLines> ownLog_; // the lines logged since the runner was made
    const LoggedLines* log_ = nullptr;
};

} // namespace runner
