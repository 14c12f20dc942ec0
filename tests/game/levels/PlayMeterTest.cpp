// The player's figures counted on a real level: a real car on Bullet driven
// forward and then in reverse, its metres and seconds in the record once
// the level goes.

#include "GameplaySceneFixture.h"

#include "drive/Car.h"
#include "game/record/PlayStats.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class PlayMeterTest : public testsupport::GameplaySceneFixture {};

TEST_F(PlayMeterTest, MetresForwardAndInReverseAndTheSecondsReachTheRecord) {
    play(6);
    clock->frames(2);
    auto& car = *gm().Player->get<drive::Car>();
    double forward = 0, reverse = 0;
    auto drive = [&](float throttle, int frames) {
        car.overrideControls(drive::DriveControls{throttle, 0, 0});
        for (int f = 0; f < frames; ++f) {
            clock->frames(1);
            const double m = std::abs(car.speedKmh()) / 3.6 / 60.0;
            (car.speedKmh() < 0 ? reverse : forward) += m;
        }
    };
    drive(1, 90);   // 1.5 s ahead
    drive(-1, 240); // braked, then 4 s back
    ASSERT_GT(forward, 3.0);
    ASSERT_GT(reverse, 3.0);
    // The level goes (back to the menu): what is counted is kept.
    load([](engine::Scene& s) { s.create("MenuStandIn"); }, 1);
    const game::PlayStats stats = game::readPlayStats(store);
    EXPECT_NEAR(stats.distanceMetres, forward + reverse, 1.5);
    EXPECT_NEAR(stats.reverseMetres, reverse, 1.5);
    EXPECT_NEAR(stats.seconds, 332.0 / 60.0, 1.0);
    EXPECT_EQ(stats.hits, 0);
}

} // namespace
