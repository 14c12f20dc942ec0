#pragma once
// Gamepads through SDL's game controller API: opens each pad as it is
// plugged in (and those present at the start), closes it when it goes, and
// turns its buttons and axes into engine::Input. B and Back also arrive as
// Key::Escape, so whatever backs on Escape backs on B. While it lives it
// plays engine::Rumble on every pad that can rumble (and, in a browser, on
// the phone itself).

#include <SDL.h>
#include <map>

namespace engine::backend {

class Gamepads {
public:
    Gamepads();
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // True when the event was a pad's (handled here).
    bool handle(const SDL_Event& event);
    int count() const { return static_cast<int>(pads_.size()); }
    // Lets go of every button and centres the sticks (focus lost).
    void releaseAll();

private:
    void open(int deviceIndex);
    void close(SDL_JoystickID id);
    void rumble(float strength, double seconds);

    bool initialised_ = false;
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
};

} // namespace engine::backend
