#pragma once
// Keys for a scenario, by the names SDL gives them (Up, Left, Space, W),
// sent through the same path as the window's keyboard. The program plugs in
// the window layer's (app/ScenarioKeyboard).

#include <string>

namespace runner {

class Keyboard {
public:
    virtual ~Keyboard() = default;
    // Presses or lets go of the key. "" when it went through, else why not
    // (no key of that name, a key the game does not use).
    virtual std::string send(const std::string& keyName, bool down) = 0;
};

} // namespace runner
