/*
 * Sorts each SDL event to the part of the engine that wants it and tells the caller whether it was
 * used, ignored or means quit. handle offers the event to the gamepads first and then switches on
 * its type. Fingers get small numbers from pointerFor, kept in fingers_ from down to up, and both
 * Input and Ui know them by that number. setPixels has to follow the window's size, since finger
 * and mouse positions are scaled by it.
 */
#include "engine/backend/EventRouter.h"

#include "engine/loop/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Ui.h"

#include <optional>

namespace engine::backend {
namespace {

// Goes by the key's meaning in the current layout, not by its place on the keyboard. Keys without
// a match give nullopt, which handle reports as Ignored.
std::optional<Key> keyOf(SDL_Keycode code) {
    switch (code) {
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_w: return Key::W;
    case SDLK_a: return Key::A;
    case SDLK_s: return Key::S;
    case SDLK_d: return Key::D;
    case SDLK_SPACE: return Key::Space;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return Key::Escape; // a phone's back button
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Enter;
    default: return std::nullopt;
    }
}

} // namespace

glm::vec2 EventRouter::mousePixels(std::uint32_t windowId, int x, int y) const {
    // Mouse events count window points; the game counts drawable pixels.
    int w = 0, h = 0;
    // A window 640 points wide with 1280 pixels gives a factor of 2, so x = 100 becomes 200. An
    // unknown window leaves the size at 0 and the factor at 1.
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) SDL_GetWindowSize(window, &w, &h);
    const float sx = w > 0 ? static_cast<float>(pixels_.x) / static_cast<float>(w) : 1.0f;
    const float sy = h > 0 ? static_cast<float>(pixels_.y) / static_cast<float>(h) : 1.0f;
    return {static_cast<float>(x) * sx, static_cast<float>(y) * sy};
}

void EventRouter::setPixels(int width, int height) {
    // At least 1 each way, so a window without area does not hand a zero size to the interface.
    pixels_ = {width > 0 ? width : 1, height > 0 ? height : 1};
    Ui::setScreenPixels(pixels_.x, pixels_.y);
}

int EventRouter::pointerFor(SDL_TouchID touch, SDL_FingerID finger, bool create) {
    // Finger ids are told apart per touch device, so the key needs both.
    const auto key = std::make_pair(touch, finger);
    if (auto it = fingers_.find(key); it != fingers_.end()) return it->second;
    if (!create) return -1;
    // The lowest free number, so the first finger (or the mouse) is 0.
    int id = 0;
    // With 0, 1 and 2 down and 1 lifted, the next finger gets 1 again. Numbers of fingers still
    // down don't change.
    for (;;) {
        bool taken = false;
        for (const auto& [k, v] : fingers_) taken = taken || v == id;
        if (!taken) break;
        ++id;
    }
    fingers_[key] = id;
    return id;
}

void EventRouter::releaseAll() {
    // A real lift reaches the interface as pointerUp; cancelling instead keeps a held button from
    // clicking. Once the map is cleared, a finger still on the glass has no number, and its later
    // moves and lift are ignored until it goes down anew.
    Ui::cancelPointers();
    for (const auto& [key, id] : fingers_) Input::touchUp(id);
    fingers_.clear();
    for (int k = 0; k < static_cast<int>(Key::Count); ++k) Input::setKey(static_cast<Key>(k), false);
    gamepads_.releaseAll();
}

void EventRouter::focus(bool has) {
    // Everything is let go before the engine hears of the lost focus, so no key or finger stays
    // down meanwhile.
    if (!has) releaseAll();
    engine_.setFocus(has);
}

EventRouter::Result EventRouter::handle(const SDL_Event& e) {
    if (gamepads_.handle(e)) return Result::Handled;
    switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING: return Result::Quit;

    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const glm::vec2 px{e.tfinger.x * static_cast<float>(pixels_.x), e.tfinger.y * static_cast<float>(pixels_.y)};
        const int id = pointerFor(e.tfinger.touchId, e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
        if (id < 0) return Result::Ignored; // a finger that went down before we looked
        const glm::vec2 ref = Ui::toReference(px);
        if (e.type == SDL_FINGERDOWN) {
            Input::touchDown(id, px);
            Ui::pointerDown(id, ref);
        } else if (e.type == SDL_FINGERMOTION) {
            Input::touchMove(id, px);
            Ui::pointerMove(id, ref);
        } else {
            // The lift can come at a new place, so the position is updated first. The number is
            // freed last, after Ui and Input have both used it.
            Input::touchMove(id, px);
            Ui::pointerUp(id, ref);
            Input::touchUp(id);
            fingers_.erase({e.tfinger.touchId, e.tfinger.fingerId});
        }
        return Result::Handled;
    }

    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) return Result::Ignored; // a finger, already handled
        Input::setMousePosition(mousePixels(e.motion.windowID, e.motion.x, e.motion.y));
        Input::addMouseDelta({static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel)});
        return Result::Handled;
    case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) return Result::Ignored;
        float y = e.wheel.preciseY;
        // SDL reports a flipped wheel with the sign reversed; negating turns -1 back into 1.
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
        Input::addMouseWheel(y);
        return Result::Handled;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // The same press arrives as a finger; only the position is kept.
        if (e.button.which != SDL_TOUCH_MOUSEID)
            Input::setMousePosition(mousePixels(e.button.windowID, e.button.x, e.button.y));
        return Result::Ignored;

    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const auto key = keyOf(e.key.keysym.sym);
        if (!key) return Result::Ignored;
        // Repeats of a held key count as handled but are not passed on, so Input sees one press.
        if (e.type == SDL_KEYDOWN && e.key.repeat) return Result::Handled;
        Input::setKey(*key, e.type == SDL_KEYDOWN);
        return Result::Handled;
    }

    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: focus(true); return Result::Handled;
        case SDL_WINDOWEVENT_FOCUS_LOST: focus(false); return Result::Handled;
        case SDL_WINDOWEVENT_MINIMIZED: minimized_ = true; return Result::Handled;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN: minimized_ = false; return Result::Handled;
        case SDL_WINDOWEVENT_CLOSE: return Result::Quit;
        default: return Result::Ignored;
        }
    // Phone apps report leaving and returning through these events, which take the same path as
    // window focus.
    case SDL_APP_WILLENTERBACKGROUND: focus(false); return Result::Handled;
    case SDL_APP_DIDENTERFOREGROUND: focus(true); return Result::Handled;

    case SDL_SENSORUPDATE: {
        SDL_Sensor* sensor = SDL_SensorFromInstanceID(e.sensor.which);
        if (!sensor || SDL_SensorGetType(sensor) != SDL_SENSOR_ACCEL) return Result::Ignored;
        const float g = SDL_STANDARD_GRAVITY;
        // SDL gives metres per second squared; dividing by standard gravity makes a device at rest
        // read about 1 in length.
        Input::setAcceleration({e.sensor.data[0] / g, e.sensor.data[1] / g, e.sensor.data[2] / g}, true);
        return Result::Handled;
    }
    default: return Result::Ignored;
    }
}

} // namespace engine::backend
