// The pad's focus on a small screen of buttons: it takes only what a finger
// could press (not a covered, see-through, locked or opted-out button),
// steps by direction, presses with A, and moves on when its button goes.

#include "support/EngineFixture.h"

#include "engine/input/Input.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiFocus.h"
#include "engine/ui/UiRect.h"

#include <map>
#include <string>

namespace {

using engine::Input;
using engine::PadButton;
using engine::UiFocus;

// Reference units, top left at the origin:
//   Big (100,100 300x120)   Right (500,100 200x100)   Locked (800,100)
//   Covered (100,400) under a panel     Below (500,400)
//   SeeThrough (800,400, alpha 0)       OptedOut (500,600, not navigable)
class UiFocusTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Input::reset();
        UiFocus::reset();
        load([this](engine::Scene& s) {
            auto& canvas = s.create("Canvas");
            canvas.add<engine::UiRect>().stretch();
            add(s, canvas, "Big", {100, 100}, {300, 120});
            add(s, canvas, "Right", {500, 100}, {200, 100});
            add(s, canvas, "Locked", {800, 100}, {200, 100}).get<engine::Button>()->interactable = false;
            add(s, canvas, "Covered", {100, 400}, {200, 100});
            add(s, canvas, "Below", {500, 400}, {200, 100});
            add(s, canvas, "SeeThrough", {800, 400}, {200, 100}).get<engine::UiRect>()->alpha = 0;
            add(s, canvas, "OptedOut", {500, 600}, {200, 100}).get<engine::Button>()->navigable = false;
            auto& panel = s.create("Panel", &canvas);
            auto& r = panel.add<engine::UiRect>();
            r.anchor({0, 0});
            r.pivot = {0, 0};
            r.position = {50, 350};
            r.size = {300, 200};
            panel.add<engine::Image>().raycastTarget = true;
        });
    }
    void TearDown() override {
        Input::reset();
        UiFocus::reset();
        EngineFixture::TearDown();
    }
    engine::SceneObject& add(engine::Scene& s, engine::SceneObject& parent, const std::string& name, glm::vec2 at, glm::vec2 size) {
        auto& o = s.create(name, &parent);
        auto& r = o.add<engine::UiRect>();
        r.anchor({0, 0});
        r.pivot = {0, 0};
        r.position = at;
        r.size = size;
        o.add<engine::Button>().onClick.push_back([this, name] { ++clicks[name]; });
        return o;
    }
    void tap(PadButton b) {
        Input::setPadButton(b, true);
        clock->frames(1);
        Input::setPadButton(b, false);
        clock->frames(1);
    }
    std::string focused() const { return UiFocus::focused() ? UiFocus::focused()->name() : "none"; }
    std::map<std::string, int> clicks;
};

TEST_F(UiFocusTest, StepsOnlyOverWhatAFingerCouldPress) {
    clock->frames(1);
    EXPECT_EQ(focused(), "none") << "no focus until a pad is used";
    tap(PadButton::DpadRight);
    EXPECT_EQ(focused(), "Big") << "the first press brings the focus to the largest button, without a step";
    EXPECT_TRUE(UiFocus::visible());

    const struct {
        PadButton press;
        const char* lands;
    } walk[] = {
        {PadButton::DpadRight, "Right"}, // the locked button further right is out of reach
        {PadButton::DpadRight, "Right"},
        {PadButton::DpadDown, "Below"},  // the see-through and opted-out ones too
        {PadButton::DpadDown, "Below"},
        {PadButton::DpadLeft, "Big"},    // Covered, straight left, lies under the panel
        {PadButton::DpadUp, "Big"},      // nothing above: it stays
        {PadButton::DpadRight, "Right"},
        {PadButton::DpadLeft, "Big"},
    };
    for (const auto& step : walk) {
        tap(step.press);
        EXPECT_EQ(focused(), step.lands) << "after " << static_cast<int>(step.press);
    }
    tap(PadButton::A);
    EXPECT_EQ(clicks["Big"], 1);
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(UiFocusTest, AGoneButtonHandsTheFocusOnAndKeysWalkToo) {
    tap(PadButton::DpadDown);
    ASSERT_EQ(focused(), "Big");
    scene().find("Canvas/Big")->setActive(false);
    clock->frames(1);
    EXPECT_EQ(focused(), "Right") << "the largest of what is left";

    // Taps that go down and up between two frames, as a quick key press does.
    Input::setKey(engine::Key::Down, true);
    Input::setKey(engine::Key::Down, false);
    clock->frames(1);
    EXPECT_EQ(focused(), "Below");
    Input::setKey(engine::Key::Enter, true);
    Input::setKey(engine::Key::Enter, false);
    clock->frames(1);
    EXPECT_EQ(clicks["Below"], 1);
}

// Where the focus starts on a screen: its main action, else the largest
// button that is no ad; an ad (even the largest) only by a d-pad step when
// nothing else is there.
TEST_F(UiFocusTest, TheFocusStartsOnTheMainActionAndNeverOnAnAd) {
    struct Case {
        bool mainOnSmall; // the small button is the screen's main action
        bool adsOnly;     // only the ad is shown
        const char* first;
    };
    for (const Case c : {Case{true, false, "Small"}, Case{false, false, "Medium"}, Case{false, true, "none"}}) {
        SCOPED_TRACE(c.first);
        Input::reset();
        UiFocus::reset();
        load([&](engine::Scene& s) {
            auto& canvas = s.create("Canvas");
            canvas.add<engine::UiRect>().stretch();
            add(s, canvas, "Ad", {100, 100}, {500, 200}).get<engine::Button>()->advert = true;
            auto& medium = add(s, canvas, "Medium", {100, 400}, {300, 120});
            auto& small = add(s, canvas, "Small", {700, 400}, {100, 80});
            small.get<engine::Button>()->mainAction = c.mainOnSmall;
            medium.setActive(!c.adsOnly);
            small.setActive(!c.adsOnly);
        });
        tap(PadButton::A); // the pad is in use: the focus comes, A presses nothing yet
        EXPECT_EQ(focused(), c.first);
        EXPECT_EQ(clicks["Ad"], 0);
        if (c.adsOnly) {
            tap(PadButton::DpadDown);
            EXPECT_EQ(focused(), "Ad") << "a step of the player's own reaches it";
        } else {
            tap(PadButton::DpadUp);
            EXPECT_EQ(focused(), "Ad") << "the d-pad still walks onto it";
        }
    }
}

TEST(PadInput, AxesKeepADeadZoneAndStillReachFull) {
    Input::reset();
    const struct {
        engine::PadAxis axis;
        float raw, want;
    } cases[] = {
        {engine::PadAxis::LeftX, 0.15f, 0.0f},  {engine::PadAxis::LeftX, -1.0f, -1.0f},
        {engine::PadAxis::LeftX, 0.6f, 0.5f},   {engine::PadAxis::LeftX, 3.0f, 1.0f},
        {engine::PadAxis::RightTrigger, 0.05f, 0.0f}, {engine::PadAxis::RightTrigger, 1.0f, 1.0f},
        {engine::PadAxis::RightTrigger, -0.5f, 0.0f},
    };
    for (const auto& c : cases) {
        Input::setPadAxis(c.axis, c.raw);
        EXPECT_NEAR(Input::padAxis(c.axis), c.want, 1e-4f) << static_cast<int>(c.axis) << " at " << c.raw;
    }
    EXPECT_EQ(Input::lastDevice(), engine::InputDevice::Gamepad);
    // A press let go before anyone looked still counts, once for each reader.
    unsigned first = 0, second = 0;
    Input::setPadButton(PadButton::A, true);
    Input::setPadButton(PadButton::A, false);
    EXPECT_TRUE(Input::padPressedSince(PadButton::A, first));
    EXPECT_FALSE(Input::padPressedSince(PadButton::A, first));
    EXPECT_TRUE(Input::padPressedSince(PadButton::A, second));
    Input::reset();
}

} // namespace
