// SDL events into the engine: the mouse as one finger (its button events
// ignored, so a click counts once), real fingers, keys, mouse movement and
// the focus of the window and of a phone app.

#include "engine/backend/EventRouter.h"

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"
#include "support/EngineFixture.h"
#include "support/Recorder.h"

#include <gtest/gtest.h>

namespace {

using engine::backend::EventRouter;
using engine::Input;
using engine::Key;

// x and y are fractions of the window from 0 to 1, the way SDL reports fingers, not pixels.
SDL_Event finger(Uint32 type, SDL_TouchID touch, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// A `which` of 0 stands for a real mouse; SDL marks the mouse events it makes up from touches with
// SDL_TOUCH_MOUSEID instead. Positions here are in pixels.
SDL_Event mouseButton(Uint32 type, Sint32 x, Sint32 y) {
    SDL_Event e{};
    e.type = type;
    e.button.which = 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event key(Uint32 type, SDL_Keycode code, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event windowEvent(Uint8 which) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = which;
    return e;
}

// For events that say all they have to say by their type, such as SDL_QUIT.
SDL_Event plain(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

// A 640x360 window (half the reference size) with one button whose
// rectangle is 100..300 x 100..200 in reference units: 50..150 x 50..100 px.
class EventRouterTest : public testsupport::EngineFixture {
protected:
    // Input is static and outlives each test, so it is reset here and again in TearDown();
    // otherwise a key or finger left down by one test would show up in the next.
    void SetUp() override {
        EngineFixture::SetUp();
        Input::reset();
        load([this](engine::Scene& s) {
            auto& o = s.create("Button");
            auto& r = o.add<engine::UiRect>();
            r.anchor({0, 0});
            r.position = {100, 100};
            r.size = {200, 100};
            button = &o.add<engine::Button>();
            button->onClick.push_back([this] { ++clicks; });
            s.create("Listener").add<testsupport::Recorder>(journal, "listener");
        });
        // Fingers arrive as fractions, so the router needs the window's size before the first one
        // is sent.
        router.setPixels(640, 360);
        clock->frames(1); // starts the listener: only started behaviours hear of focus
    }
    void TearDown() override {
        Input::reset();
        EngineFixture::TearDown();
    }
    void send(const SDL_Event& e) { router.handle(e); }

    // This initialiser runs before SetUp(), so it counts on the base fixture having its engine by
    // then.
    EventRouter router{*engine};
    engine::Button* button = nullptr;
    int clicks = 0;
    // The listener writes its focus and blur calls here, and the focus test compares the whole
    // list in order.
    testsupport::Journal journal;
};

TEST_F(EventRouterTest, AMouseClickArrivesOnceAsAFinger) {
    // SDL sends the click both ways; the button events must be dropped.
    const float x = 100.0f / 640.0f, y = 75.0f / 360.0f; // 100,75 px = 200,150 units
    // Both versions of the click are sent in full, button event first. Had the router acted on
    // both, there would be two touches or two clicks at the end.
    send(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 75));
    send(finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, x, y));
    EXPECT_TRUE(button->pressed());
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::touches()[0].id, 0);
    // Input keeps touches in window pixels, while the button is laid out in reference units; the
    // router has to serve both from one event.
    EXPECT_FLOAT_EQ(Input::touches()[0].position.x, 100.0f);
    EXPECT_FLOAT_EQ(Input::touches()[0].position.y, 75.0f);
    send(mouseButton(SDL_MOUSEBUTTONUP, 100, 75));
    send(finger(SDL_FINGERUP, SDL_MOUSE_TOUCHID, 0, x, y));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(router.fingersDown(), 0);
}

TEST_F(EventRouterTest, FingersUseWindowFractionsAndReferenceUnits) {
    // 40,40 px is outside the button (50..150 px); 60,60 px is inside.
    struct Case {
        float px, py;
        int clicks;
    };
    // 149,99 lies just inside the far corner at 150,100, and 152,60 just past the right edge. A
    // wrong scale on either axis would move one of these points across the border.
    for (const Case c : {Case{40, 40, 0}, Case{60, 60, 1}, Case{149, 99, 1}, Case{152, 60, 0}}) {
        clicks = 0;
        send(finger(SDL_FINGERDOWN, 7, 1, c.px / 640.0f, c.py / 360.0f));
        send(finger(SDL_FINGERUP, 7, 1, c.px / 640.0f, c.py / 360.0f));
        EXPECT_EQ(clicks, c.clicks) << "at " << c.px << "," << c.py;
    }
}

TEST_F(EventRouterTest, RealFingersAreSeparateTouchesAndNumbersAreReused) {
    send(finger(SDL_FINGERDOWN, 3, 11, 0.25f, 0.5f));
    send(finger(SDL_FINGERDOWN, 3, 12, 0.75f, 0.5f));
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::touches()[0].id, 0);
    EXPECT_EQ(Input::touches()[1].id, 1);
    send(finger(SDL_FINGERMOTION, 3, 12, 0.80f, 0.5f));
    // 0.80 of 640 px is 512, and the step from 0.75 is 0.05 of 640, which is 32 px.
    EXPECT_FLOAT_EQ(Input::touches()[1].position.x, 512.0f);
    EXPECT_FLOAT_EQ(Input::touches()[1].deltaPosition.x, 32.0f);
    send(finger(SDL_FINGERUP, 3, 11, 0.25f, 0.5f));
    ASSERT_EQ(Input::touchCount(), 1);
    // The remaining finger moves to the front of the list but keeps its number 1: a touch is known
    // by its id, not by its place.
    EXPECT_EQ(Input::touches()[0].id, 1);
    // The freed number goes to the next finger.
    send(finger(SDL_FINGERDOWN, 3, 13, 0.1f, 0.1f));
    // Number 0 was free again, yet the new touch stands at the back, after the older finger 1.
    EXPECT_EQ(Input::touches().back().id, 0);
    // Motion of a finger never seen going down is ignored.
    EXPECT_EQ(router.handle(finger(SDL_FINGERMOTION, 3, 99, 0.5f, 0.5f)), EventRouter::Result::Ignored);
    EXPECT_EQ(Input::touchCount(), 2);
}

TEST_F(EventRouterTest, KeysMapToTheEngineKeys) {
    const std::pair<SDL_Keycode, Key> table[] = {
        {SDLK_UP, Key::Up},       {SDLK_DOWN, Key::Down}, {SDLK_LEFT, Key::Left},   {SDLK_RIGHT, Key::Right},
        {SDLK_w, Key::W},         {SDLK_a, Key::A},       {SDLK_s, Key::S},         {SDLK_d, Key::D},
        {SDLK_SPACE, Key::Space}, {SDLK_ESCAPE, Key::Escape}, {SDLK_AC_BACK, Key::Escape},
        {SDLK_RETURN, Key::Enter}, {SDLK_KP_ENTER, Key::Enter},
    };
    // Each key is released before the next is tried. Escape and Enter each have two key codes, so
    // one left down would hide a missing mapping of the other.
    for (const auto& [code, k] : table) {
        send(key(SDL_KEYDOWN, code));
        EXPECT_TRUE(Input::key(k)) << SDL_GetKeyName(code);
        send(key(SDL_KEYUP, code));
        EXPECT_FALSE(Input::key(k)) << SDL_GetKeyName(code);
    }
    // A key without a mapping is reported as ignored and not as handled.
    EXPECT_EQ(router.handle(key(SDL_KEYDOWN, SDLK_q)), EventRouter::Result::Ignored);
    // A key held down repeats; the repeat changes nothing.
    send(key(SDL_KEYDOWN, SDLK_SPACE));
    send(key(SDL_KEYDOWN, SDLK_SPACE, true));
    EXPECT_TRUE(Input::key(Key::Space));
}

TEST_F(EventRouterTest, MouseMovementAndWheelComeFromTheRealMouseOnly) {
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.which = 0;
    move.motion.xrel = 5;
    move.motion.yrel = -3;
    move.motion.x = 40;
    move.motion.y = 25;
    send(move);
    move.motion.which = SDL_TOUCH_MOUSEID; // a finger's copy
    move.motion.x = 900;
    send(move);
    // Only the first event may count. With the finger's copy added, the movement would be 10,-6
    // and the position 900,25.
    EXPECT_EQ(Input::mouseDelta(), glm::vec2(5, -3));
    EXPECT_EQ(Input::mousePosition(), glm::vec2(40, 25));
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = 1.5f;
    send(wheel);
    // A flipped wheel reports its movement with the opposite sign, so the router has to turn it
    // round: 1.5 - 1.0 leaves 0.5.
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    wheel.wheel.preciseY = 1.0f;
    send(wheel);
    EXPECT_FLOAT_EQ(Input::mouseWheel(), 0.5f);
    // Movement adds up within one frame; without this reset the mouse would seem to go on moving
    // after it stopped.
    Input::endFrame();
    EXPECT_EQ(Input::mouseDelta(), glm::vec2(0, 0));
}

TEST_F(EventRouterTest, LosingFocusReleasesEverythingWithoutClicking) {
    struct Case {
        const char* name;
        SDL_Event lose, gain;
    };
    const Case cases[] = {
        {"window", windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
        {"phone app", plain(SDL_APP_WILLENTERBACKGROUND), plain(SDL_APP_DIDENTERFOREGROUND)},
    };
    for (const Case& c : cases) {
        journal.clear();
        clicks = 0;
        // 0.15 of 640 is 96 px and 0.2 of 360 is 72 px, inside the button's 50..150 x 50..100.
        send(finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.15f, 0.2f)); // on the button
        send(key(SDL_KEYDOWN, SDLK_UP));
        ASSERT_TRUE(button->pressed());
        send(c.lose);
        EXPECT_FALSE(engine->hasFocus()) << c.name;
        EXPECT_FALSE(button->pressed()) << c.name;
        // Losing focus has to drop the touch and the key by itself, since their release may go to
        // another window and never arrive here.
        EXPECT_EQ(Input::touchCount(), 0) << c.name;
        EXPECT_FALSE(Input::key(Key::Up)) << c.name;
        // The finger's later release must not click.
        send(finger(SDL_FINGERUP, SDL_MOUSE_TOUCHID, 0, 0.15f, 0.2f));
        EXPECT_EQ(clicks, 0) << c.name;
        send(c.gain);
        EXPECT_TRUE(engine->hasFocus()) << c.name;
        // Comparing the whole journal also catches a blur or focus that is told twice.
        EXPECT_EQ(journal, (testsupport::Journal{"listener.blur", "listener.focus"})) << c.name;
    }
}

TEST_F(EventRouterTest, QuitAndCloseEndTheLoop) {
    EXPECT_EQ(router.handle(plain(SDL_QUIT)), EventRouter::Result::Quit);
    EXPECT_EQ(router.handle(plain(SDL_APP_TERMINATING)), EventRouter::Result::Quit);
    EXPECT_EQ(router.handle(windowEvent(SDL_WINDOWEVENT_CLOSE)), EventRouter::Result::Quit);
    // Minimising is not closing: the loop goes on, and minimized() holds the state until the
    // window is restored.
    EXPECT_EQ(router.handle(windowEvent(SDL_WINDOWEVENT_MINIMIZED)), EventRouter::Result::Handled);
    EXPECT_TRUE(router.minimized());
    router.handle(windowEvent(SDL_WINDOWEVENT_RESTORED));
    EXPECT_FALSE(router.minimized());
}

} // namespace
