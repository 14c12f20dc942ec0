/*
 * Opened controllers are kept in a map by SDL's instance id, and handle keeps that map current
 * while turning button and axis events into Input calls. No pad id is passed on, so several pads
 * act together as one. The constructor also registers rumble as the sink for Rumble, and the
 * destructor undoes everything in turn; if SDL's controller subsystem does not start, both leave
 * the rest alone and no pads are opened.
 */
#include "engine/backend/Gamepads.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/Rumble.h"

#include <algorithm>
#include <optional>

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

namespace engine::backend {
namespace {

// In a browser the phone itself shakes too (navigator.vibrate), pads or not.
#ifdef __EMSCRIPTEN__
void shakePhone(Uint32 ms) { emscripten_vibrate(static_cast<int>(ms)); }
#else
void shakePhone(Uint32) {}
#endif

// Buttons without an entry, such as the stick clicks, give nullopt and handle drops them.
std::optional<PadButton> buttonOf(Uint8 b) {
    switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DpadRight;
    default: return std::nullopt;
    }
}

// The right stick has no entry, so its motion is swallowed by handle without reaching Input.
std::optional<PadAxis> axisOf(Uint8 a) {
    switch (a) {
    case SDL_CONTROLLER_AXIS_LEFTX: return PadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY: return PadAxis::LeftY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return PadAxis::LeftTrigger;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return PadAxis::RightTrigger;
    default: return std::nullopt;
    }
}

} // namespace

Gamepads::Gamepads() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::error(std::string("gamepads are off: ") + SDL_GetError());
        return;
    }
    // Set only once the subsystem is up; the destructor relies on it to know whether there is
    // anything to undo.
    initialised_ = true;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) open(i);
    // The sink holds this object's address, so it has to be removed before the object goes;
    // copying is deleted as well.
    Rumble::setSink([this](float strength, double seconds) { rumble(strength, seconds); });
}

Gamepads::~Gamepads() {
    if (!initialised_) return;
    // Taken away first, so no rumble can reach a pad that is being closed. The pads in turn are
    // closed before the subsystem quits.
    Rumble::setSink({});
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
    pads_.clear();
    Input::releasePad();
    Input::setPadCount(0);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Gamepads::open(int index) {
    if (!SDL_IsGameController(index)) return; // a joystick SDL has no layout for
    // The index is only a position in the current device list; the instance id stays with the pad
    // while it is connected, so the map uses that.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
    if (id < 0 || pads_.count(id)) return; // already open (the start sends an "added" too)
    SDL_GameController* pad = SDL_GameControllerOpen(index);
    if (!pad) {
        Log::error(std::string("gamepad ") + std::to_string(index) + ": " + SDL_GetError());
        return;
    }
    pads_[id] = pad;
    Input::setPadCount(count());
    const char* name = SDL_GameControllerName(pad);
    Log::info(std::string("gamepad connected: ") + (name ? name : "unnamed"));
}

void Gamepads::close(SDL_JoystickID id) {
    const auto it = pads_.find(id);
    // A device that was never opened, such as a plain joystick, ends here and leaves Input as it
    // was.
    if (it == pads_.end()) return;
    SDL_GameControllerClose(it->second);
    pads_.erase(it);
    Input::setPadCount(count());
    // A pad pulled out with a trigger held must not keep the car going.
    Input::releasePad();
    // B and Back also press Escape as a key, so it is let go by a call of its own.
    Input::setKey(Key::Escape, false);
    Log::info("gamepad disconnected");
}

void Gamepads::releaseAll() { Input::releasePad(); }

void Gamepads::rumble(float strength, double seconds) {
    // Both motors get the same level. A strength of 0.5 gives 32767 of 65535, and 0.25 seconds
    // gives 250 ms; anything longer than five seconds is cut to five.
    const auto level = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 0xFFFF);
    const auto ms = static_cast<Uint32>(std::clamp(seconds, 0.0, 5.0) * 1000.0);
    // Pads without motors say so; that is no fault of ours.
    for (auto& [id, pad] : pads_) SDL_GameControllerRumble(pad, level, level, ms);
    shakePhone(ms);
}

// True means the event was a pad's, even if the pad is not open or the button has no mapping, so
// the caller looks no further.
bool Gamepads::handle(const SDL_Event& e) {
    switch (e.type) {
    // For an added device SDL puts the list index in which; for a removed one it is the instance
    // id, hence the different arguments.
    case SDL_CONTROLLERDEVICEADDED: open(e.cdevice.which); return true;
    case SDL_CONTROLLERDEVICEREMOVED: close(e.cdevice.which); return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        if (!pads_.count(e.cbutton.which)) return true;
        const auto b = buttonOf(e.cbutton.button);
        if (!b) return true;
        const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
        if (*b == PadButton::B || *b == PadButton::Back) Input::setKey(Key::Escape, down);
        Input::setPadButton(*b, down); // after the key: the pad was the last input

        return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
        if (!pads_.count(e.caxis.which)) return true;
        // A full push of 32767 gives 1.0, and the other end, -32768, about -1.00003. Triggers run
        // from 0 upwards.
        if (const auto a = axisOf(e.caxis.axis)) Input::setPadAxis(*a, static_cast<float>(e.caxis.value) / 32767.0f);
        return true;
    }
    default: return false;
    }
}

} // namespace engine::backend
