#pragma once
// Turns SDL events into the engine's input: fingers (the mouse arrives as
// one more finger through SDL_HINT_MOUSE_TOUCH_EVENTS, so mouse buttons
// are ignored here) go to engine::Input in pixels and to engine::Ui in
// reference units; keys, mouse movement and the wheel go to Input; focus
// changes of the window and of a phone app go to the engine; gamepads go
// to their own Gamepads, which feeds Input too.

#include "engine/backend/Gamepads.h"

#include <SDL.h>
#include <glm/glm.hpp>
#include <cstdint>
#include <map>
#include <utility>

namespace engine {
class Engine;
}

namespace engine::backend {

class EventRouter {
public:
    enum class Result { Handled, Ignored, Quit };

    explicit EventRouter(Engine& engine) : engine_(engine) {}
    // Drawable pixels of the window; fingers arrive as fractions of it.
    void setPixels(int width, int height);
    glm::ivec2 pixels() const { return pixels_; }
    Result handle(const SDL_Event& event);
    // Lets go of every finger and key without clicking (focus lost).
    void releaseAll();
    bool minimized() const { return minimized_; }
    int fingersDown() const { return static_cast<int>(fingers_.size()); }
    int gamepads() const { return gamepads_.count(); }

private:
    int pointerFor(SDL_TouchID touch, SDL_FingerID finger, bool create);
    void focus(bool has);
    glm::vec2 mousePixels(std::uint32_t windowId, int x, int y) const;

    Engine& engine_;
    glm::ivec2 pixels_{1280, 720};
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingers_;
    bool minimized_ = false;
    Gamepads gamepads_;
};

} // namespace engine::backend
