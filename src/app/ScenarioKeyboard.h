#pragma once
// Keys for scenario scripts, by SDL's key names, sent as SDL key events
// through the window layer's event router: the path a key on the window's
// keyboard takes.

#include "runner/Keyboard.h"

#include <memory>

namespace engine {
class Engine;
}

namespace app {

class ScenarioKeyboard final : public runner::Keyboard {
public:
    explicit ScenarioKeyboard(engine::Engine& engine);
    ~ScenarioKeyboard() override;
    std::string send(const std::string& keyName, bool down) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace app
