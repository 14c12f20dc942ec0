/*
 * Checks where UI elements land on the screen and which of them a touch reaches. Each test builds
 * a small scene through load(), then feeds the static engine::Ui screen units and finger ids and
 * compares the resulting rectangles, hits and callbacks. Units start at the top left with y
 * growing downwards, and the fixed coordinates assume a screen of 1280 x 720 units. Where elements
 * overlap, the one created later lies on top, so the order of creation inside each builder
 * matters.
 */
#include "support/EngineFixture.h"

#include <algorithm>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerArea.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiRect.h"

namespace {

class UiLayoutTest : public testsupport::EngineFixture {};

// Counts what reaches the pointer area on its object.
class Listener : public engine::Behaviour {
public:
    // Kept in order of arrival, so a test can ask for silence with empty() as well as for counts
    // of one kind.
    std::vector<engine::PointerEvent::Kind> heard;
    void onPointerEvent(const engine::PointerEvent& e) override { heard.push_back(e.kind); }
    int count(engine::PointerEvent::Kind k) const { return static_cast<int>(std::count(heard.begin(), heard.end(), k)); }
};

// With anchor and pivot both at the top left, `at` is the element's top left corner in screen
// units: {200, 200} with size {200, 200} covers 200..400 on both axes. The tests below derive
// their touch points from this.
engine::SceneObject& box(engine::Scene& s, const char* name, glm::vec2 at, glm::vec2 size) {
    auto& o = s.create(name);
    auto& r = o.add<engine::UiRect>();
    r.anchor({0, 0});
    r.pivot = {0, 0};
    r.position = at;
    r.size = size;
    return o;
}

TEST_F(UiLayoutTest, AnchorsFollowTheScreenAndScaleCarriesToChildren) {
    engine::UiRect* card = nullptr;
    engine::SceneObject* button = nullptr;
    load([&](engine::Scene& s) {
        auto& canvas = s.create("Canvas");
        canvas.add<engine::UiRect>().stretch();
        auto& c = s.create("Card", &canvas);
        card = &c.add<engine::UiRect>();
        card->size = {400, 200}; // centred
        button = &s.create("Button", &c);
        auto& r = button->add<engine::UiRect>();
        // At scale 1 the card's right edge is at 640 + 200 = 840 and the button ends on it, so its
        // x is 840 - 100 = 740. At scale 0.5 the card shrinks about its centre: its edge moves to
        // 740, the button is 50 wide and x is 690.
        r.anchor({1, 1}); // bottom right corner of the card
        r.size = {100, 50};
        button->add<engine::Button>();
    });
    struct Case {
        int w, h;
        float scale;
        engine::Rect want;
    };
    // 16:9 is 1280 x 720 units; a wider window only widens the screen.
    for (const Case c : {Case{1280, 720, 1.0f, {640 + 200 - 100, 360 + 100 - 50, 100, 50}},
                         Case{2560, 720, 1.0f, {1280 + 200 - 100, 360 + 100 - 50, 100, 50}},
                         Case{1280, 720, 0.5f, {640 + 100 - 50, 360 + 50 - 25, 50, 25}}}) {
        // Set in every pass, because the last case needs the 1280 wide screen back after the 2560
        // one. The layout is then read without running a frame, so it has to reflect the new size
        // and scale at once.
        engine::Ui::setScreenPixels(c.w, c.h);
        card->scale = c.scale;
        const engine::Rect r = engine::Ui::rectOf(*button);
        EXPECT_FLOAT_EQ(r.x, c.want.x);
        EXPECT_FLOAT_EQ(r.y, c.want.y);
        EXPECT_FLOAT_EQ(r.w, c.want.w);
        EXPECT_FLOAT_EQ(r.h, c.want.h);
        const auto shown = engine::Ui::shownElements();
        // Canvas, card and button, with the button last; the assertion also guards the index 2
        // used below.
        ASSERT_EQ(shown.size(), 3u);
        EXPECT_FLOAT_EQ(shown[2].rect.x, c.want.x) << "drawn where it is touched";
        EXPECT_FLOAT_EQ(shown[2].scale, c.scale);
        EXPECT_EQ(engine::Ui::hitTest(r.centre()), button);
    }
}

TEST_F(UiLayoutTest, ButtonClicksOnlyWhenTheTouchEndsOnItAndSliderFollowsTheFinger) {
    int clicks = 0;
    engine::Slider* slider = nullptr;
    load([&](engine::Scene& s) {
        auto& b = s.create("Button");
        b.add<engine::UiRect>().size = {200, 100}; // 540..740 x 310..410
        auto& button = b.add<engine::Button>();
        button.onClick.push_back([&] { ++clicks; });
        auto& g = s.create("Gear");
        auto& r = g.add<engine::UiRect>();
        r.anchor({0, 0});
        r.size = {60, 300}; // 0..60 x 0..300
        slider = &g.add<engine::Slider>();
        slider->vertical = true;
        slider->wholeNumbers = true;
        slider->maxValue = 3;
    });
    engine::Ui::pointerDown(1, {640, 360});
    // Ten units away from the press on both axes but still inside the button, so small movement
    // must not cost the click.
    engine::Ui::pointerUp(1, {650, 370});
    engine::Ui::pointerDown(2, {640, 360});
    // The button ends at x = 740, so 900 is well outside it.
    engine::Ui::pointerMove(2, {900, 360}); // slides off before letting go
    engine::Ui::pointerUp(2, {900, 360});
    // With no move event in between, the button can only learn from the release position itself
    // that the finger has left. Of the three touches, the first alone may count.
    engine::Ui::pointerDown(4, {640, 360});
    engine::Ui::pointerUp(4, {900, 360}); // lifted far away with no move between
    EXPECT_EQ(clicks, 1);

    std::vector<float> seen;
    // Attached after the button touches, so `seen` holds just the changes caused by finger 3.
    slider->onValueChanged.push_back([&](float v) { seen.push_back(v); });
    // The value grows upwards while y grows downwards. By plain proportion (300 - 290) / 300 * 3
    // is 0.1, which rounds to 0, the value the slider already has, so no callback is expected.
    engine::Ui::pointerDown(3, {30, 290}); // bottom: 0, unchanged
    engine::Ui::pointerMove(3, {30, 10});  // top: 3
    // (300 - 110) / 300 * 3 is 1.9 and rounds to 2. The release at the same point must not report
    // the value again, which is why `seen` ends after two entries.
    engine::Ui::pointerMove(3, {30, 110}); // two thirds up: 2
    engine::Ui::pointerUp(3, {30, 110});
    EXPECT_EQ(seen, (std::vector<float>{3, 2}));
}

} // namespace

TEST_F(UiLayoutTest, APanelThePlayerCannotSeeLetsTouchesThroughToWhatIsUnderIt) {
    engine::SceneObject* button = nullptr;
    engine::UiRect* hint = nullptr;
    engine::UiRect* hintParent = nullptr;
    load([&](engine::Scene& s) {
        button = &s.create("Left");
        button->add<engine::UiRect>().size = {100, 100};
        button->add<engine::Button>();
        // Created after the button, so the group and its panel lie over it. The panel's image is
        // made a raycast target; otherwise the covered cases would prove nothing.
        auto& group = s.create("Hints");
        hintParent = &group.add<engine::UiRect>();
        hintParent->stretch();
        auto& panel = s.create("TiltHint", &group);
        hint = &panel.add<engine::UiRect>();
        hint->size = {300, 300}; // over the whole button
        panel.add<engine::Image>().raycastTarget = true;
    });
    // Taken once, since the cases change only alpha and that does not move the button.
    const glm::vec2 centre = engine::Ui::rectOf(*button).centre();
    struct Case {
        float own, parent;
        bool covered;
    };
    // Zero alpha on the panel or on its parent is enough to let the touch through, while a half
    // transparent panel is still seen and still blocks. One row per factor shows that the parent's
    // alpha counts too.
    for (const Case c : {Case{1, 1, true}, Case{0, 1, false}, Case{1, 0, false}, Case{0.5f, 1, true}}) {
        hint->alpha = c.own;
        hintParent->alpha = c.parent;
        engine::SceneObject* hit = engine::Ui::hitTest(centre);
        EXPECT_EQ(hit == button, !c.covered) << "panel alpha " << c.own << ", its parent's " << c.parent << ": hit "
                                             << (hit ? hit->name() : "nothing");
    }
}

namespace {

// A lesson switches a control's picture off: whatever kind of control it is,
// the finger goes to what lies under it, as if the control were not there.
TEST_F(UiLayoutTest, AControlWhosePictureIsSwitchedOffTakesNoTouch) {
    enum class Kind { Button, Slider, Area };
    for (const Kind kind : {Kind::Button, Kind::Slider, Kind::Area}) {
        SCOPED_TRACE(static_cast<int>(kind));
        // Declared inside the loop, so each kind of control starts with fresh counters and null
        // pointers; the pointers left null select which checks run at the end.
        int clicks = 0, underClicks = 0;
        engine::Slider* slider = nullptr;
        Listener* listener = nullptr;
        engine::Image* picture = nullptr;
        load([&](engine::Scene& s) {
            // Covers 100..500 on both axes and the control 200..400, so {300, 300} lies in both
            // and the control, created later, is on top.
            auto& under = box(s, "Under", {100, 100}, {400, 400});
            under.add<engine::Button>().onClick.push_back([&] { ++underClicks; });
            auto& c = box(s, "Control", {200, 200}, {200, 200});
            picture = &c.add<engine::Image>();
            switch (kind) {
            case Kind::Button: c.add<engine::Button>().onClick.push_back([&] { ++clicks; }); break;
            case Kind::Slider: slider = &c.add<engine::Slider>(); break;
            case Kind::Area:
                c.add<engine::PointerArea>();
                listener = &c.add<Listener>();
                break;
            }
        });
        engine::SceneObject* control = scene().find("Control");
        // Without this check the test could pass with a control that never took touches at all.
        ASSERT_EQ(engine::Ui::hitTest({300, 300}), control) << "seen, it takes the touch";
        // Disables the image component alone; the object and its button, slider or pointer area
        // stay enabled.
        picture->setEnabled(false);
        EXPECT_EQ(engine::Ui::hitTest({300, 300}), scene().find("Under"));
        // 190 of 200 units along the control. A slider that still reacted would leave 0 and be
        // caught below, which a touch near its start might not show.
        engine::Ui::pointerDown(1, {390, 300}); // the slider's far end
        engine::Ui::pointerMove(1, {395, 300});
        engine::Ui::pointerUp(1, {395, 300});
        EXPECT_EQ(clicks, 0);
        EXPECT_EQ(underClicks, 1) << "the touch went to what the player sees there";
        if (slider) {
            EXPECT_FLOAT_EQ(slider->value(), 0);
        }
        if (listener) {
            EXPECT_TRUE(listener->heard.empty());
        }
    }
}

// A touch belongs to what it went down on: one that starts on a button and
// slides over a pointer area does not enter it; one that starts on the area
// leaves it over the button and comes back.
TEST_F(UiLayoutTest, APointerAreaHearsOnlyTouchesThatWentDownOnIt) {
    Listener* area = nullptr;
    load([&](engine::Scene& s) {
        auto& a = box(s, "Area", {0, 0}, {1280, 720});
        a.add<engine::PointerArea>();
        area = &a.add<Listener>();
        // Created after the area, so it lies on top and takes presses within 1000..1100 x
        // 300..400.
        box(s, "Arrow", {1000, 300}, {100, 100}).add<engine::Button>();
    });
    using K = engine::PointerEvent::Kind;
    engine::Ui::pointerDown(1, {1050, 350}); // on the arrow
    // Moves from 1040 down to 640 in steps of 40. The first two positions are still on the arrow
    // and the rest are over the free area, so the area has many chances to react wrongly.
    for (float x = 1040; x > 600; x -= 40) engine::Ui::pointerMove(1, {x, 350});
    engine::Ui::pointerUp(1, {600, 350});
    EXPECT_TRUE(area->heard.empty()) << "a drag from the arrow reached the area " << area->heard.size() << " times";

    engine::Ui::pointerDown(2, {600, 350}); // on the free area
    engine::Ui::pointerMove(2, {1050, 350}); // over the arrow
    engine::Ui::pointerMove(2, {600, 350});  // back
    engine::Ui::pointerUp(2, {600, 350});
    // One Enter comes with the press and one on the return from the arrow. Each is matched by an
    // Exit, so a listener that counts fingers inside ends at zero.
    EXPECT_EQ(area->count(K::Enter), 2);
    EXPECT_EQ(area->count(K::Exit), 2) << "over the arrow, and at the release";
    EXPECT_EQ(area->count(K::Down), 1);
    EXPECT_EQ(area->count(K::Up), 1);
}

} // namespace
