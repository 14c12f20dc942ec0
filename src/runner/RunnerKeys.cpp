// The scenario runner's keys, through the plugged-in keyboard (the window's
// own key path in the program).

#include "runner/Keyboard.h"
#include "runner/ScenarioRunner.h"

#include <algorithm>

namespace runner {

void ScenarioRunner::cmdKey(const Line& line) {
    const auto& w = line.words;
    if (!keyboard_) return scriptFault(line, "no keyboard is plugged in");
    const std::string& key = w[1];
    auto send = [&](bool down) {
        // An empty string from send means the key went through. Any other text is the reason, and
        // becomes a script error that ends the run.
        const std::string why = keyboard_->send(key, down);
        if (!why.empty()) {
            scriptFault(line, why);
            return false;
        }
        // Each held key is listed once, however often it goes down, so releaseKeys sends one
        // release for it.
        if (down && std::find(keysDown_.begin(), keysDown_.end(), key) == keysDown_.end()) keysDown_.push_back(key);
        if (!down) keysDown_.erase(std::remove(keysDown_.begin(), keysDown_.end(), key), keysDown_.end());
        return true;
    };
    if (w[0] == "key-down") {
        if (send(true)) frame();
    } else if (w[0] == "key-up") {
        if (send(false)) frame();
    } else {
        double s = 0;
        parseNumber(w[2], s);
        if (!send(true)) return;
        // The key is down for this frame plus the seconds given, so even press with 0 seconds
        // shows the engine one frame with the key held.
        frame();
        runRealSeconds(s);
        if (send(false)) frame();
    }
}

void ScenarioRunner::releaseKeys() {
    if (!keyboard_) return;
    for (const auto& k : keysDown_) keyboard_->send(k, false);
    keysDown_.clear();
}

} // namespace runner
