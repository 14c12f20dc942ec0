#pragma once
// Plays a scenario script against a running engine, headless: waits, taps on
// interface objects, stored keys, expectations, focus changes and state
// dumps. The format is described in docs/scenarios.md.

#include <iosfwd>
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

class ScenarioRunner {
public:
    // `store` may be null; key commands then fail with a clear message.
    ScenarioRunner(engine::Engine& engine, platform::KeyValueStore* store, std::ostream& out);

    // Keys listed in every dump besides those the script touched.
    void setDumpKeys(std::vector<std::string> keys) { dumpKeys_ = std::move(keys); }

    // Runs the whole script. False when a line failed: each failure is
    // printed as "FILE:LINE: ..." with what was expected and what was seen.
    bool runFile(const std::string& path);
    bool runText(std::string_view text, std::string_view sourceName);

    const std::vector<std::string>& failures() const { return failures_; }
    // Set when the script itself is broken (unknown command, bad number).
    bool scriptError() const { return scriptError_; }

private:
    struct Line;
    bool runLine(const Line& line);
    void fail(const Line& line, const std::string& message);
    void dump(const Line& line);
    void tap(const Line& line, const std::string& target, double holdSeconds);
    // The loaded scene first, then the objects that survive scene loads.
    engine::SceneObject* findObject(const std::string& name) const;

    engine::Engine& engine_;
    platform::KeyValueStore* store_;
    std::ostream& out_;
    std::vector<std::string> dumpKeys_;
    std::vector<std::string> failures_;
    bool scriptError_ = false;
    int nextPointer_ = 100;
};

} // namespace runner
