// A gamepad in the real window loop: SDL's virtual pad plugged in while the
// demo runs with SDL's offscreen driver, its d-pad bringing the focus ring
// onto the Paint button, A pressing it, checked in the screenshot (the gold
// ring around the button, the boxes in the paint's new colour) and in the
// click count.

#include "backend/PngImage.h"

#include "engine/assets/Assets.h"
#include "engine/assets/Material.h"
#include "engine/backend/DemoScene.h"
#include "engine/backend/WindowApp.h"
#include "engine/loop/Engine.h"
#include "engine/input/Input.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiFocus.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

using backendtest::PngImage;
using backendtest::Rgb;

bool gold(Rgb c) { return c.r > 200 && c.g > 160 && c.b < 120; }

TEST(WindowGamepad, TheDpadFocusesAndAPressesInTheRealWindow) {
    testsupport::ScopedEnv driver{"SDL_VIDEODRIVER", "offscreen"};
    // An offscreen window never has the input focus, and SDL holds pad events
    // back from a program without it.
    testsupport::ScopedEnv background{"SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1"};
    testsupport::TempDir dir{"window-pad"};
    engine::Assets::clear();
    engine::Ui::reset();
    engine::Input::reset();
    engine::UiFocus::reset();
    engine::Engine engine;
    engine.scenes().registerScene(99, "demo", engine::backend::buildDemoScene);
    engine.scenes().loadNow(99);

    SDL_Joystick* pad = nullptr;
    auto press = [&](SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(pad, b, down ? 1 : 0); };
    engine::backend::WindowOptions o;
    o.vsync = false;
    o.maxFrames = 14;
    o.screenshotFrame = 14;
    o.screenshotPath = (dir / "pad.png").string();
    o.onFramePresented = [&](int frame) {
        if (frame == 1) {
            // Plugged in while the game runs: the router opens it from its event.
            SDL_VirtualJoystickDesc desc{};
            desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
            desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
            desc.naxes = SDL_CONTROLLER_AXIS_MAX;
            desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
            desc.name = "Baypark window pad";
            const int index = SDL_JoystickAttachVirtualEx(&desc);
            ASSERT_GE(index, 0) << SDL_GetError();
            pad = SDL_JoystickOpen(index);
            ASSERT_NE(pad, nullptr) << SDL_GetError();
        }
        if (!pad) return;
        if (frame == 3) press(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
        if (frame == 4) press(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
        if (frame == 6) press(SDL_CONTROLLER_BUTTON_A, true);
        if (frame == 7) press(SDL_CONTROLLER_BUTTON_A, false);
    };
    ASSERT_EQ(engine::backend::runWindow(engine, o), 0);
    ASSERT_NE(pad, nullptr);

    EXPECT_EQ(engine.activeScene().find("Canvas/Clicks")->get<engine::Text>()->text, "Clicks: 1");
    ASSERT_NE(engine::UiFocus::focused(), nullptr);
    EXPECT_EQ(engine::UiFocus::focused()->name(), "Paint") << "the Locked button beside it cannot take the focus";

    const PngImage image(o.screenshotPath);
    ASSERT_EQ(image.width(), 1280) << "no screenshot";
    const engine::Rect r = engine::Ui::rectOf(*engine.activeScene().find("Canvas/Paint")); // 1 px a unit at 1280x720
    const int cy = static_cast<int>(r.y + r.h / 2), cx = static_cast<int>(r.x + r.w / 2);
    // The ring sits about 6 px outside the button on every side.
    EXPECT_GT(image.share(static_cast<int>(r.x) - 9, cy - 10, static_cast<int>(r.x) - 3, cy + 10, gold), 0.2) << "left";
    EXPECT_GT(image.share(static_cast<int>(r.x + r.w) + 3, cy - 10, static_cast<int>(r.x + r.w) + 9, cy + 10, gold), 0.2) << "right";
    EXPECT_GT(image.share(cx - 20, static_cast<int>(r.y) - 9, cx + 20, static_cast<int>(r.y) - 3, gold), 0.2) << "top";
    // A press through the focus is a real click: the paint turned blue.
    const engine::Color paint = engine::Assets::material("demo.paint")->color;
    EXPECT_GT(paint.b, paint.r + 0.5f);

    SDL_JoystickClose(pad);
    engine::Assets::clear();
    engine::Ui::reset();
    engine::Input::reset();
    engine::UiFocus::reset();
}

} // namespace
