// The autopilot drives through the screen, so a control that a finger cannot
// reach fails the level, by name: the faults a player would meet first.

#include "GameplaySceneFixture.h"
#include "drive/SteeringWheel.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerArea.h"
#include "engine/ui/UiRect.h"

#include <gtest/gtest.h>

namespace {

struct Fault {
    const char* name;
    int scheme;          // stored "CONTROLS"
    const char* control; // path under Canvas/Hud/Controls
    enum { Cover, Dead, Hide } kind;
    const char* expected; // in the stuck reason
};

class ScreenAutopilot : public testsupport::GameplaySceneFixture, public ::testing::WithParamInterface<Fault> {};

// Level 6 keeps the player's scheme, turns both ways and needs the pedals.
TEST_P(ScreenAutopilot, IsStuckNamingTheControlAFingerCannotReach) {
    const Fault f = GetParam();
    store.writeInt("CONTROLS", f.scheme);
    game::MainManager::touchbtns = f.scheme == 0;
    game::MainManager::steering = f.scheme == 1;
    play(6, true);
    engine::SceneObject* control = scene().find(std::string("Canvas/Hud/Controls/") + f.control);
    ASSERT_NE(control, nullptr) << f.control;
    if (f.kind == Fault::Cover) {
        // A see-through panel that still takes touches, laid over the control.
        auto& smudge = scene().create("Smudge", control->parent());
        const auto& over = *control->get<engine::UiRect>();
        auto& rect = smudge.add<engine::UiRect>();
        rect.anchorMin = over.anchorMin;
        rect.anchorMax = over.anchorMax;
        rect.pivot = over.pivot;
        rect.position = over.position;
        rect.size = over.size;
        auto& img = smudge.add<engine::Image>();
        img.color = {0, 0, 0, 0};
        img.raycastTarget = true;
    } else if (f.kind == Fault::Dead) {
        control->get<engine::PointerArea>()->setEnabled(false);
    } else {
        control->get<engine::UiRect>()->alpha = 0;
    }
    auto* pilot = autopilot();
    ASSERT_TRUE(clock->runUntil([&] { return pilot->state() == content::Autopilot::State::Stuck || game::Complete::COMPLETE; }, 120.0));
    ASSERT_EQ(pilot->state(), content::Autopilot::State::Stuck) << "the level was finished without " << f.control;
    EXPECT_NE(pilot->stuckReason().find(std::string("Controls/") + f.control + "\""), std::string::npos) << pilot->stuckReason();
    EXPECT_NE(pilot->stuckReason().find(f.expected), std::string::npos) << pilot->stuckReason();
    EXPECT_NE(pilot->describe().find(pilot->stuckReason()), std::string::npos);
}

const Fault kFaults[] = {
    {"LeftButtonUnderAClearPanel", 0, "LeftBtn", Fault::Cover, "covered by \"Canvas/Hud/Controls/Smudge\""},
    {"RightButtonUnderAClearPanel", 0, "RightBtn", Fault::Cover, "covered by \"Canvas/Hud/Controls/Smudge\""},
    {"AcceleratorUnderAClearPanel", 0, "DriveSet/Accelerator", Fault::Cover, "covered by \"Canvas/Hud/Controls/DriveSet/Smudge\""},
    {"DeadAccelerator", 0, "DriveSet/Accelerator", Fault::Dead, "untouchable"},
    {"InvisibleAccelerator", 0, "DriveSet/Accelerator", Fault::Hide, "see-through"},
    {"WheelUnderAClearPanel", 1, "SteeringWheel", Fault::Cover, "covered by \"Canvas/Hud/Controls/Smudge\""},
};
INSTANTIATE_TEST_SUITE_P(Faults, ScreenAutopilot, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<Fault>& i) { return std::string(i.param.name); });

using DirectAutopilot = testsupport::GameplaySceneFixture;
TEST_F(DirectAutopilot, NeverTouchesTheScreen) {
    store.writeInt("LEVELNUMBER", 6);
    engine->scenes().registerScene(2, "gameplay", content::buildGameplaySceneWithDirectAutopilot);
    engine->scenes().loadNow(2);
    auto* pilot = scene().find("Autopilot")->get<content::Autopilot>();
    ASSERT_EQ(pilot->hands(), content::Autopilot::Hands::Direct);
    // The direct hands never touch the screen: a covered accelerator does not stop them.
    auto& smudge = scene().create("Smudge", scene().find("Canvas/Hud/Controls"));
    smudge.add<engine::UiRect>().stretch();
    smudge.add<engine::Image>().raycastTarget = true;
    ASSERT_TRUE(clock->runUntil([] { return game::Complete::COMPLETE; }, 120.0)) << pilot->describe();
}

} // namespace

namespace {

// The tilt scheme: the autopilot leans the device (the raw acceleration
// the driver reads) and keeps its fingers on the pedals.
using TiltAutopilot = testsupport::GameplaySceneFixture;
TEST_F(TiltAutopilot, LeansTheDeviceToParkLevel6) {
    store.writeInt("CONTROLS", 2);
    game::MainManager::tilt = true;
    play(6, true);
    auto* pilot = autopilot();
    float mostLean = 0;
    ASSERT_TRUE(clock->runUntil(
        [&] {
            mostLean = std::max(mostLean, std::abs(engine::Input::acceleration().x));
            return game::Complete::COMPLETE || pilot->state() == content::Autopilot::State::Stuck;
        },
        120.0));
    EXPECT_TRUE(game::Complete::COMPLETE) << pilot->describe();
    EXPECT_EQ(platform::VehicleController::scheme(), platform::VehicleController::Scheme::Tilt);
    EXPECT_GT(mostLean, drive::DriverInput::tiltDeadZone) << "the car was steered by leaning";
}

} // namespace
