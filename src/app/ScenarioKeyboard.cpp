/*
 * Builds an SDL key event by hand and passes it straight to a router of its own, without SDL's
 * event queue, so the answer is known when the call returns. An empty string means the key was
 * taken; other results are messages for the script's author.
 */
#include "app/ScenarioKeyboard.h"

#include "engine/backend/EventRouter.h"

namespace app {

struct ScenarioKeyboard::Impl {
    explicit Impl(engine::Engine& engine) : router(engine) {}
    engine::backend::EventRouter router;
};

ScenarioKeyboard::ScenarioKeyboard(engine::Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
ScenarioKeyboard::~ScenarioKeyboard() = default;

std::string ScenarioKeyboard::send(const std::string& keyName, bool down) {
    const SDL_Keycode code = SDL_GetKeyFromName(keyName.c_str());
    if (code == SDLK_UNKNOWN) return "there is no key named \"" + keyName + "\" (SDL's names: Up, Left, Space, W...)";
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = code;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(code);
    if (impl_->router.handle(e) != engine::backend::EventRouter::Result::Handled)
        return "the game does not use the key \"" + keyName + "\"";
    return "";
}

} // namespace app
