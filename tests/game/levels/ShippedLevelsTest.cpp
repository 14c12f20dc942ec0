// Every shipped level can be driven to its bay by the autopilot in the real
// gameplay scene: Bullet car, real triggers, the real controllers.

#include "GameplaySceneFixture.h"
#include "content/levels/LevelLibrary.h"

#include <gtest/gtest.h>

namespace {

class ShippedLevel : public testsupport::GameplaySceneFixture, public ::testing::WithParamInterface<int> {};

TEST_P(ShippedLevel, AutopilotParksWithoutFailing) {
    const int n = GetParam();
    play(n, true);
    auto* pilot = autopilot();
    ASSERT_NE(pilot, nullptr);
    float lowestArmW = 1; // the level-2 boom's rotation, as it lifts
    const bool ended = clock->runUntil(
        [&] {
            if (n == 2) lowestArmW = std::min(lowestArmW, gm().barrier->children().front()->transform().localRotation.w);
            return game::Complete::COMPLETE || game::Crash::FAIL || pilot->state() == content::Autopilot::State::Stuck;
        },
        240.0);
    ASSERT_TRUE(ended) << "level " << n << " did not end: " << pilot->describe();
    EXPECT_FALSE(game::Crash::FAIL) << pilot->describe();
    ASSERT_TRUE(game::Complete::COMPLETE) << "level " << n << ": " << pilot->describe() << ", hits " << game::Crash::failIndex;
    EXPECT_EQ(store.readInt("LevelPlayed"), n) << "progress is recorded at once";
    EXPECT_EQ(game::Crash::failIndex, 0) << "the line keeps clear of every hazard";
    if (n == 2) EXPECT_LT(lowestArmW, 0.8f) << "the boom lifts when the car brakes in front of it";

    // The completion sequence pays after 3 s and opens the panel.
    clock->runGame(3.5);
    EXPECT_EQ(store.readInt("Coins"), 150);
    EXPECT_TRUE(gm().GpPannels[2]->activeSelf());
    EXPECT_EQ(gm().coinsTxt->text, "150");
    EXPECT_TRUE(logged("LevelStart" + std::to_string(n)));
    EXPECT_TRUE(logged("LevelComplete" + std::to_string(n)));
    EXPECT_FALSE(logged("LevelFail" + std::to_string(n)));
}

INSTANTIATE_TEST_SUITE_P(Classic, ShippedLevel, ::testing::Range(1, 11),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

TEST(ShippedLevels, EveryFileParsesAndNumbersFollowOn) {
    const auto& lib = content::LevelLibrary::shipped();
    EXPECT_TRUE(lib.errors().empty()) << lib.errors().front();
    ASSERT_GE(lib.highestNumber(), 10);
    for (int n = 1; n <= lib.highestNumber(); ++n) {
        const content::LevelData* level = lib.find(n);
        ASSERT_NE(level, nullptr) << lib.whyMissing(n);
        EXPECT_FALSE(level->drivingLine.empty());
        EXPECT_FALSE(level->props.empty());
    }
}

} // namespace
