#include "game/record/CarLook.h"

#include "sdk/store/SqliteStore.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace game;

TEST(CarLookKeys, NamedByCar) {
    EXPECT_EQ(paintKey(3), "Paint3");
    EXPECT_EQ(paintsOwnedKey(0), "PaintsOwned0");
    EXPECT_EQ(wheelsKey(12), "Wheels12");
    EXPECT_EQ(wheelsOwnedKey(1), "WheelsOwned1");
    EXPECT_THROW(paintKey(-1), std::invalid_argument);
}

// Buying and choosing, each step against the real save file: what is
// bought stays bought per car, a purchase the coins do not reach or of
// something owned or unknown writes nothing.
TEST(CarLook, BoughtAndChosenPerCarInTheRealSaveFile) {
    testsupport::TempDir dir{"car-look"};
    {
        sdk::SqliteStore save(dir.path());
        save.writeInt("Coins", 999);
        EXPECT_EQ(readCarLook(1, save), (CarLook{0, 0}));
        EXPECT_FALSE(choosePaint(1, 4, save)); // not owned
        EXPECT_EQ(buyPaint(1, 4, 500, save), 350);
        EXPECT_EQ(readCarLook(1, save).paint, 4);
        EXPECT_EQ(buyPaint(1, 4, 350, save), std::nullopt); // owned already: no second charge
        EXPECT_EQ(buyWheelStyle(1, 2, 299, save), std::nullopt); // one coin short
        EXPECT_EQ(save.readInt("Coins"), 350);
        EXPECT_EQ(buyWheelStyle(1, 2, 300, save), 0); // exactly the price
        EXPECT_EQ(buyPaint(1, paintCount, 1000, save), std::nullopt);
        EXPECT_EQ(buyPaint(1, 0, 1000, save), std::nullopt); // the free one is never sold
        EXPECT_TRUE(choosePaint(1, 0, save));
        EXPECT_TRUE(choosePaint(1, 4, save));
    }
    sdk::SqliteStore again(dir.path());
    EXPECT_EQ(again.readInt("Coins"), 0);
    EXPECT_EQ(readCarLook(1, again), (CarLook{4, 2}));
    EXPECT_TRUE(paintOwned(1, 4, again));
    EXPECT_FALSE(paintOwned(0, 4, again)); // another car owns nothing of it
    EXPECT_EQ(readCarLook(0, again), (CarLook{0, 0}));
}

// A stored choice that is out of range or not owned (an edited or damaged
// record) reads as the free look, never as a look the player did not buy.
TEST(CarLook, AChoiceNotOwnedReadsAsTheFreeOne) {
    testsupport::TempDir dir{"car-look-bad"};
    sdk::SqliteStore save(dir.path());
    const struct { int paint, wheels, paintsOwned; CarLook want; } cases[] = {
        {5, 1, 0, {0, 0}},          // chosen but never bought
        {-3, 9, -1, {0, 0}},        // out of range either way
        {paintCount, 2, 0xff, {0, 0}},
        {7, 0, 1 << 7, {7, 0}},     // bought and chosen
    };
    for (const auto& c : cases) {
        save.writeInt("Paint2", c.paint);
        save.writeInt("Wheels2", c.wheels);
        save.writeInt("PaintsOwned2", c.paintsOwned);
        EXPECT_EQ(readCarLook(2, save), c.want) << c.paint << " " << c.wheels;
    }
}
