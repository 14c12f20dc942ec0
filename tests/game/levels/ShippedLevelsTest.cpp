// Every shipped level can be driven to its bay by the autopilot in the real
// gameplay scene: Bullet car, real triggers, the real controllers.

#include "GameplaySceneFixture.h"
#include "content/levels/AssetDirectory.h"
#include "content/levels/LevelLibrary.h"
#include "drive/SteeringWheel.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

// The numbers of the level files (NNN.json) in the shipped folder from
// `first` to `last`: each mode's band becomes one group of cases, so a new
// file joins the run without touching this test.
std::vector<int> shippedNumbers(int first, int last) {
    std::vector<int> out;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(content::assetPath("levels"), ec)) {
        const std::string stem = e.path().stem().string();
        if (e.path().extension() != ".json" || stem.empty() || stem.size() > 6 ||
            !std::all_of(stem.begin(), stem.end(), [](unsigned char c) { return std::isdigit(c); }))
            continue;
        const int n = std::stoi(stem);
        if (n >= first && n <= last) out.push_back(n);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The autopilot touches the on-screen controls of the scheme in use, as a
// player does: a covered, hidden or dead control leaves it stuck, naming it.
class ShippedLevel : public testsupport::GameplaySceneFixture, public ::testing::WithParamInterface<int> {
protected:
    void parks(int n);
    int wheelFrames = 0, wheelHeldFrames = 0; // frames in the wheel scheme, and with a finger on the wheel
};

void ShippedLevel::parks(int n) {
    play(n, true);
    auto* pilot = autopilot();
    ASSERT_NE(pilot, nullptr);
    ASSERT_EQ(pilot->hands(), content::Autopilot::Hands::Screen);
    drive::SteeringWheel* wheel = scene().find("Controls/SteeringWheel")->get<drive::SteeringWheel>();
    float lowestArmW = 1; // the level-2 boom's rotation, as it lifts
    std::string firstHit;  // where the car was when it first touched a hazard
    const bool ended = clock->runUntil(
        [&] {
            if (n == 2) lowestArmW = std::min(lowestArmW, gm().barrier->children().front()->transform().localRotation.w);
            if (game::Crash::failIndex > 0 && firstHit.empty()) firstHit = pilot->describe();
            if (platform::VehicleController::scheme() == platform::VehicleController::Scheme::SteeringWheel) {
                ++wheelFrames;
                if (wheel->held()) ++wheelHeldFrames;
            }
            return game::Complete::COMPLETE || game::Crash::FAIL || pilot->state() == content::Autopilot::State::Stuck;
        },
        240.0);
    ASSERT_TRUE(ended) << "level " << n << " did not end: " << pilot->describe();
    EXPECT_FALSE(game::Crash::FAIL) << pilot->describe();
    ASSERT_TRUE(game::Complete::COMPLETE) << "level " << n << ": " << pilot->describe() << ", hits " << game::Crash::failIndex;
    // The last level opens nothing more, so it records no progress.
    EXPECT_EQ(store.readInt("LevelPlayed"), n <= game::MainManager::totalLevels ? n : 0) << "progress is recorded at once";
    EXPECT_EQ(game::Crash::failIndex, 0) << "the line keeps clear of every hazard; first hit with the " << firstHit;
    if (n == 2) {
        EXPECT_LT(lowestArmW, 0.8f) << "the boom lifts when the car brakes in front of it";
    }

    // The completion sequence pays after 3 s and opens the panel.
    clock->runGame(3.5);
    EXPECT_EQ(store.readInt("Coins"), 150);
    EXPECT_TRUE(gm().GpPannels[2]->activeSelf());
    EXPECT_EQ(gm().coinsTxt->text, "150");
    EXPECT_TRUE(logged("LevelStart" + std::to_string(n)));
    EXPECT_TRUE(logged("LevelComplete" + std::to_string(n)));
    EXPECT_FALSE(logged("LevelFail" + std::to_string(n)));
}

TEST_P(ShippedLevel, AutopilotParksWithoutFailing) { parks(GetParam()); }

// The steering-wheel scheme, as the settings leave it; the tutorial levels
// switch to the buttons for their lessons.
using ShippedLevelWithWheel = ShippedLevel;
TEST_P(ShippedLevelWithWheel, AutopilotParksTurningTheWheel) {
    store.writeInt("CONTROLS", 1);
    game::MainManager::steering = true;
    parks(GetParam());
    if (wheelFrames > 60) {
        EXPECT_GT(wheelHeldFrames, wheelFrames / 2) << "the wheel scheme is steered with a finger on the wheel";
    }
}

// One group per mode, by the menu's bands.
const auto levelName = [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); };
INSTANTIATE_TEST_SUITE_P(Classic, ShippedLevel, ::testing::ValuesIn(shippedNumbers(1, 20)), levelName);
INSTANTIATE_TEST_SUITE_P(Modern, ShippedLevel, ::testing::ValuesIn(shippedNumbers(21, 40)), levelName);
INSTANTIATE_TEST_SUITE_P(ConeHurdles, ShippedLevel, ::testing::ValuesIn(shippedNumbers(41, 75)), levelName);
INSTANTIATE_TEST_SUITE_P(Challenge, ShippedLevel, ::testing::ValuesIn(shippedNumbers(76, 999)), levelName);
INSTANTIATE_TEST_SUITE_P(Wheel, ShippedLevelWithWheel, ::testing::ValuesIn(shippedNumbers(1, 10)), levelName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ShippedLevel);

// The shipped levels with props that move on the way (a crane's box, a car
// pulling out): their zones lie where the car passes, so by the time the car
// has parked and the completion sequence has run, every move has been played
// to its end. The lift plates (their own trigger's move) are left to the lift's tests.
std::vector<int> levelsWithMoves() {
    std::vector<int> out;
    const auto& lib = content::LevelLibrary::shipped();
    for (int n = 1; n <= lib.highestNumber(); ++n)
        if (const auto level = lib.find(n))
            if (std::any_of(level->props.begin(), level->props.end(), [](const content::PropData& p) {
                    return p.move && p.kind != content::PropKind::Trigger;
                }))
                out.push_back(n);
    return out;
}

class ShippedLevelMoves : public testsupport::GameplaySceneFixture, public ::testing::WithParamInterface<int> {};

TEST_P(ShippedLevelMoves, EveryMoveIsPlayedOnTheWayToTheBay) {
    const int n = GetParam();
    const auto level = content::LevelLibrary::shipped().find(n);
    ASSERT_NE(level, nullptr);
    play(n, true);
    ASSERT_TRUE(clock->runUntil([&] { return game::Complete::COMPLETE || game::Crash::FAIL; }, 240.0))
        << autopilot()->describe();
    ASSERT_TRUE(game::Complete::COMPLETE) << autopilot()->describe();
    clock->runGame(3.5);
    engine::SceneObject* props = scene().find("Level" + std::to_string(n) + "/Props");
    ASSERT_NE(props, nullptr);
    ASSERT_EQ(props->children().size(), level->props.size());
    int moved = 0;
    for (std::size_t i = 0; i < level->props.size(); ++i) {
        const content::PropData& p = level->props[i];
        if (!p.move || p.kind == content::PropKind::Trigger) continue;
        const glm::vec3 end = p.position + glm::angleAxis(glm::radians(p.yaw), glm::vec3(0, 1, 0)) * p.move->by;
        const glm::vec3 at = props->children()[i]->transform().localPosition;
        EXPECT_LT(glm::length(at - end), 0.05f) << "level " << n << ": /props/" << i << " stands at (" << at.x << ", "
                                                << at.y << ", " << at.z << "), its move ends at (" << end.x << ", "
                                                << end.y << ", " << end.z << ")";
        ++moved;
    }
    EXPECT_GT(moved, 0);
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedLevelMoves, ::testing::ValuesIn(levelsWithMoves()), levelName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ShippedLevelMoves);

TEST(ShippedLevels, EveryFileParsesAndNumbersFollowOn) {
    const auto& lib = content::LevelLibrary::shipped();
    EXPECT_TRUE(lib.errors().empty()) << lib.errors().front();
    ASSERT_GE(lib.highestNumber(), 10);
    for (int n = 1; n <= lib.highestNumber(); ++n) {
        const auto level = lib.find(n);
        ASSERT_NE(level, nullptr) << lib.whyMissing(n);
        EXPECT_FALSE(level->drivingLine.empty());
        EXPECT_FALSE(level->props.empty());
    }
}

} // namespace
