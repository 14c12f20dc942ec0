// Gamepads through SDL's own virtual joystick: plugged in and pulled out
// while the router runs, buttons and axes into the engine's input (B also as
// Escape, the key every back control answers to), and the game's rumble
// reaching the pad's motors.

#include "engine/backend/EventRouter.h"

#include "engine/input/Input.h"
#include "engine/input/Rumble.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

using engine::Input;
using engine::Key;
using engine::PadAxis;
using engine::PadButton;

// What the last rumble call asked of the two motors, and how many calls there have been since
// SetUp().
struct Motors {
    Uint16 low = 0, high = 0;
    int calls = 0;
};
// Global because SDL calls recordRumble as a plain function, which can't reach the fixture's
// members.
Motors motors;

int recordRumble(void*, Uint16 low, Uint16 high) {
    // The right side is worked out first, so the old count is read before motors is overwritten.
    // The 0 returned below means success to SDL.
    motors = {low, high, motors.calls + 1};
    return 0;
}

// The tests change a virtual joystick, and pump() carries each change through SDL's event queue to
// the router, the same path a real pad takes.
class GamepadsTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Input::reset();
        motors = {};
        router = std::make_unique<engine::backend::EventRouter>(*engine);
        // Clears events waiting from before, so that each test starts with an empty queue.
        pump();
    }
    void TearDown() override {
        // Must come before the router goes, because unplug() pumps the removal event into it.
        unplug();
        router.reset();
        Input::reset();
        EngineFixture::TearDown();
    }
    void plugIn() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Baypark test pad";
        desc.Rumble = recordRumble;
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(index, 0) << SDL_GetError();
        joystick = SDL_JoystickOpen(index);
        ASSERT_NE(joystick, nullptr) << SDL_GetError();
        // Device indices shift as pads come and go, while the instance id stays with this pad;
        // deviceIndex() looks up the current index from it.
        id = SDL_JoystickInstanceID(joystick);
        pump();
    }
    void unplug() {
        // Makes a second call harmless: TearDown() calls this even when a test has pulled the pad
        // out itself.
        if (!joystick) return;
        const int index = deviceIndex();
        SDL_JoystickClose(joystick);
        joystick = nullptr;
        if (index >= 0) SDL_JoystickDetachVirtual(index);
        pump();
    }
    int deviceIndex() const {
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) return i;
        return -1;
    }
    void pump() {
        // Setting a virtual button or axis only stores the value; this update turns it into events
        // for the loop below.
        SDL_JoystickUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e)) router->handle(e);
    }
    void button(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(joystick, b, down ? 1 : 0);
        pump();
    }
    void axis(SDL_GameControllerAxis a, Sint16 v) {
        SDL_JoystickSetVirtualAxis(joystick, a, v);
        pump();
    }

    std::unique_ptr<engine::backend::EventRouter> router;
    SDL_Joystick* joystick = nullptr;
    SDL_JoystickID id = -1;
};

TEST_F(GamepadsTest, APadPluggedInIsOpenedAndOnePulledOutLetsGo) {
    EXPECT_EQ(router->gamepads(), 0);
    plugIn();
    ASSERT_EQ(router->gamepads(), 1);
    EXPECT_EQ(Input::padCount(), 1);

    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    EXPECT_FLOAT_EQ(Input::padAxis(PadAxis::RightTrigger), 1.0f);
    EXPECT_TRUE(Input::padButton(PadButton::DpadLeft));

    // Pulled out with the trigger held: the car must not drive on.
    unplug();
    EXPECT_EQ(router->gamepads(), 0);
    EXPECT_EQ(Input::padCount(), 0);
    EXPECT_EQ(Input::padAxis(PadAxis::RightTrigger), 0.0f);
    EXPECT_FALSE(Input::padButton(PadButton::DpadLeft));

    plugIn(); // and back again
    EXPECT_EQ(router->gamepads(), 1);
}

TEST_F(GamepadsTest, ButtonsAndAxesReachTheEngineAndBIsEscape) {
    plugIn();
    const struct {
        SDL_GameControllerButton sdl;
        PadButton pad;
    } buttons[] = {{SDL_CONTROLLER_BUTTON_A, PadButton::A},           {SDL_CONTROLLER_BUTTON_X, PadButton::X},
                   {SDL_CONTROLLER_BUTTON_START, PadButton::Start},   {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadButton::LeftShoulder},
                   {SDL_CONTROLLER_BUTTON_DPAD_UP, PadButton::DpadUp}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadButton::DpadRight}};
    for (const auto& b : buttons) {
        unsigned seen = 0;
        // The first answer is dropped: it brings `seen` up to date, so that only the press that
        // follows can satisfy the later check.
        Input::padPressedSince(b.pad, seen);
        button(b.sdl, true);
        EXPECT_TRUE(Input::padButton(b.pad)) << static_cast<int>(b.sdl);
        EXPECT_TRUE(Input::padPressedSince(b.pad, seen)) << static_cast<int>(b.sdl);
        button(b.sdl, false);
        EXPECT_FALSE(Input::padButton(b.pad)) << static_cast<int>(b.sdl);
    }
    EXPECT_EQ(Input::lastDevice(), engine::InputDevice::Gamepad);

    button(SDL_CONTROLLER_BUTTON_B, true);
    EXPECT_TRUE(Input::key(Key::Escape)) << "B backs like Escape";
    EXPECT_EQ(Input::lastDevice(), engine::InputDevice::Gamepad);
    button(SDL_CONTROLLER_BUTTON_B, false);
    EXPECT_FALSE(Input::key(Key::Escape));

    // The stick: a resting drift is nothing, a full push is full.
    axis(SDL_CONTROLLER_AXIS_LEFTX, 3000);
    // 3000 of 32767 is about 0.09, within the dead zone, and must come out as exactly zero.
    EXPECT_EQ(Input::padAxis(PadAxis::LeftX), 0.0f);
    // The negative side reaches one step further than 32767, and still has to end at -1.
    axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    EXPECT_FLOAT_EQ(Input::padAxis(PadAxis::LeftX), -1.0f);
    axis(SDL_CONTROLLER_AXIS_LEFTX, 16384);
    // The range beyond the dead zone is stretched to 0..1, so there is no jump at its edge. With a
    // dead zone of 0.2, a half push would give (0.5 - 0.2) / 0.8 = 0.375.
    EXPECT_NEAR(Input::padAxis(PadAxis::LeftX), (0.5f - Input::stickDeadZone) / (1 - Input::stickDeadZone), 0.01f);
}

TEST_F(GamepadsTest, TheGamesRumbleReachesThePadsMotors) {
    engine::Rumble::play(0.5f, 0.2); // no pad yet: nothing to shake, nothing fails
    plugIn();
    engine::Rumble::play(0.5f, 0.2);
    // One call, not two: the rumble played before the pad was there is not kept for later.
    EXPECT_EQ(motors.calls, 1);
    // Half of the 16-bit range, 0.5 x 65535, is about 0x7FFF; the margin of 2 leaves room for
    // rounding.
    EXPECT_NEAR(motors.low, 0x7FFF, 2);
    EXPECT_NEAR(motors.high, 0x7FFF, 2);
}

} // namespace
