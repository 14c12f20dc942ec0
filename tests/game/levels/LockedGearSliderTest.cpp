// The gear slider is locked while the container lift carries the car and
// once it has parked: a finger dragged along it then moves nothing, on the
// real gameplay scene driven into the lift and the bay by the autopilot.

#include "GameplaySceneFixture.h"

#include "engine/ui/Slider.h"
#include "engine/ui/TouchReach.h"
#include "engine/ui/Ui.h"

#include <gtest/gtest.h>

namespace {

using testsupport::GameplaySceneFixture;

class LockedGearSlider : public GameplaySceneFixture {
protected:
    // A finger down on the value the slider shows, along to `to`, up.
    void drag(engine::Slider& slider, float to) {
        const engine::SceneObject& o = slider.object();
        const glm::vec2 from = engine::Ui::sliderPoint(o, slider.value());
        const glm::vec2 end = engine::Ui::sliderPoint(o, to);
        engine::SceneObject* top = engine::Ui::hitTest(from);
        ASSERT_TRUE(top && engine::isWithin(top, &o)) << "the finger lands on " << (top ? top->path() : "nothing");
        constexpr int kFinger = 40; // clear of the autopilot's
        engine::Input::touchDown(kFinger, from * engine::Ui::pixelsPerUnit());
        engine::Ui::pointerDown(kFinger, from);
        clock->frames(1);
        for (int i = 1; i <= 6; ++i) {
            const glm::vec2 p = from + (end - from) * (static_cast<float>(i) / 6.0f);
            engine::Input::touchMove(kFinger, p * engine::Ui::pixelsPerUnit());
            engine::Ui::pointerMove(kFinger, p);
            clock->frames(1);
        }
        engine::Ui::pointerUp(kFinger, end);
        engine::Input::touchUp(kFinger);
        clock->frames(2);
    }
    // Whether the reverse pedals are up: the gear the car is in.
    static bool inReverse() { return game::CarControls::instance->controlsBtns[1]->activeSelf(); }
};

TEST_F(LockedGearSlider, OnTheContainerLiftAFingerDoesNotShiftTheGear) {
    play(79, true); // the car drives onto a lift plate before the bay
    ASSERT_TRUE(clock->runUntil([this] { return !gm().gearSlider->interactable || game::Complete::COMPLETE; }, 60.0))
        << autopilot()->describe();
    ASSERT_FALSE(game::Complete::COMPLETE) << "the car parked without riding the lift";
    engine::Slider& slider = *gm().gearSlider;
    const float before = slider.value();
    const bool reverseBefore = inReverse();
    drag(slider, before == 1 ? 0 : 1);
    EXPECT_FLOAT_EQ(slider.value(), before);
    EXPECT_EQ(inReverse(), reverseBefore);
}

TEST_F(LockedGearSlider, AfterParkingTheCompletionSliderStaysAndNoHandPointsAtIt) {
    play(1, true);
    ASSERT_TRUE(clock->runUntil([] { return game::Complete::COMPLETE; }, 60.0)) << autopilot()->describe();
    clock->frames(2);
    engine::Slider& slider = *gm().gearSliderDemo;
    ASSERT_TRUE(slider.object().activeInHierarchy()) << "the parked car's gear shows on the second slider";
    EXPECT_FALSE(gm().hands[4]->activeInHierarchy()) << "the parking hint points at a slider that cannot be used";
    const float before = slider.value();
    drag(slider, 3);
    EXPECT_FLOAT_EQ(slider.value(), before);
    // Through the celebration to the completion panel, the hint stays away.
    ASSERT_TRUE(clock->runUntil([this] { return gm().GpPannels[2]->activeInHierarchy(); }, 10.0));
    EXPECT_FALSE(gm().hands[4]->activeInHierarchy());
}

} // namespace
