/*
 * Builds small scenes from the interface builders and sends pointer events through the engine's
 * hit testing, to pin down which pieces take a touch. One test lays a cover over a button and
 * counts the clicks that get through; the other looks at a button frame made with a null action.
 * Both work at the point (640, 360), where the centred button lies.
 */
#include "content/ui/UiKit.h"

#include "support/EngineFixture.h"

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Ui.h"

#include <functional>
#include <string>

namespace {

namespace ui = content::ui;

class UiKitTest : public testsupport::EngineFixture {};

// What lies over a button decides whether a tap reaches it: hints drawn as
// cards or pictures let it through, panels and shades keep it.
TEST_F(UiKitTest, OnlyPanelsAndShadesKeepTouchesFromWhatLiesUnder) {
    using Cover = std::function<void(engine::Scene&, engine::SceneObject&)>;
    struct Case {
        const char* name;
        Cover cover;
        bool reaches;
    };
    // Centred like the button but larger, 300 by 150 over 200 by 100, so the tap lands inside the
    // cover as well as the button.
    const ui::Place over{{0.5f, 0.5f}, {0, 0}, {300, 150}};
    const Case cases[] = {
        {"card", [&](engine::Scene& s, engine::SceneObject& c) { ui::card(s, "Cover", &c, over, ui::palette::green); }, true},
        {"picture", [&](engine::Scene& s, engine::SceneObject& c) { ui::picture(s, "Cover", &c, over, "hand"); }, true},
        {"label", [&](engine::Scene& s, engine::SceneObject& c) { ui::label(s, "Cover", &c, over, "Hi", 30); }, true},
        {"panel", [&](engine::Scene& s, engine::SceneObject& c) { ui::panel(s, "Cover", &c, over, ui::palette::card); }, false},
        {"shade", [&](engine::Scene& s, engine::SceneObject& c) { ui::shade(s, "Cover", &c); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int clicks = 0;
        load([&](engine::Scene& s) {
            auto& canvas = ui::fill(s, "Canvas", nullptr);
            ui::buttonFrame(s, "Under", &canvas, {{0.5f, 0.5f}, {0, 0}, {200, 100}}, ui::palette::blue, 22, 0.2f,
                            [&] { ++clicks; });
            c.cover(s, canvas); // made later, so drawn and hit on top
        });
        engine::Ui::pointerDown(1, {640, 360});
        engine::Ui::pointerUp(1, {640, 360});
        EXPECT_EQ(clicks, c.reaches ? 1 : 0);
    }
}

TEST_F(UiKitTest, AButtonFrameWithoutAnActionTakesTouchesAndRunsNothing) {
    engine::Button* button = nullptr;
    load([&](engine::Scene& s) {
        auto& o = ui::buttonFrame(s, "Frame", nullptr, {{0.5f, 0.5f}, {0, 0}, {200, 100}}, ui::palette::blue, 22,
                                  0.2f, nullptr);
        button = o.get<engine::Button>();
    });
    ASSERT_NE(button, nullptr);
    // Calling an empty std::function throws, so the null action must not end up in the list that a
    // click runs.
    EXPECT_TRUE(button->onClick.empty()) << "no empty action to fail on release";
    EXPECT_EQ(engine::Ui::hitTest({640, 360}), &button->object());
    // The click still counts as taken, though there is no action to run.
    EXPECT_TRUE(button->click());
}

} // namespace
