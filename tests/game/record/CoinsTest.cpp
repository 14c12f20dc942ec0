/*
 * Checks the coin arithmetic first as pure functions on plain balances, then through a memory
 * store, where the result must also be written back under keys::Coins. Gains stop at the ends of
 * the 32-bit range instead of wrapping, and a purchase answers with the new balance or with
 * nullopt when it is refused.
 */
#include "game/record/Coins.h"

#include "game/record/PlayerRecord.h"
#include "sdk/store/MemoryStore.h"

#include <gtest/gtest.h>

#include <climits>

using namespace game;

TEST(Coins, AddAndDouble) {
    EXPECT_EQ(addCoins(0, levelCompleteCoins), 50);
    EXPECT_EQ(addCoins(50, videoOfferCoins), 150);
    EXPECT_EQ(doubleCoins(150), 300);
    EXPECT_EQ(doubleCoins(0), 0);
}

TEST(Coins, DoubleCoinsVideoTurns150Into300) {
    sdk::MemoryStore store;
    store.writeInt(keys::Coins, 150);
    EXPECT_EQ(doubleStoredCoins(store), 300);
    EXPECT_EQ(store.readInt(keys::Coins), 300);
}

TEST(Coins, SaturatesAtTheLargestValue) {
    EXPECT_EQ(addCoins(INT32_MAX - 10, 50), INT32_MAX);
    EXPECT_EQ(addCoins(INT32_MAX, 50), INT32_MAX);
    EXPECT_EQ(addCoins(INT32_MAX - 50, 50), INT32_MAX);
    // INT32_MAX / 2 + 1 is 1073741824, the smallest balance whose double no longer fits. One coin
    // less doubles to 2147483646, which must come out exact.
    EXPECT_EQ(doubleCoins(INT32_MAX / 2 + 1), INT32_MAX);
    EXPECT_EQ(doubleCoins(INT32_MAX), INT32_MAX);
    EXPECT_EQ(doubleCoins(INT32_MAX / 2), INT32_MAX - 1);
    // Out-of-range balances (never in normal play) hold at the smallest value.
    EXPECT_EQ(doubleCoins(INT32_MIN), INT32_MIN);
    EXPECT_EQ(addCoins(INT32_MIN, -1), INT32_MIN);

    sdk::MemoryStore store;
    // The 50 coins overshoot the 20 left, so the stored balance stops at the limit, and doubling
    // must then keep it there.
    store.writeInt(keys::Coins, INT32_MAX - 20);
    EXPECT_EQ(addStoredCoins(levelCompleteCoins, store), INT32_MAX);
    EXPECT_EQ(doubleStoredCoins(store), INT32_MAX);
    EXPECT_EQ(store.readInt(keys::Coins), INT32_MAX);
}

TEST(Coins, PurchaseOnlyWhenEnough) {
    EXPECT_EQ(buyWithCoins(500, 500), 0);
    EXPECT_EQ(buyWithCoins(700, 500), 200);
    EXPECT_EQ(buyWithCoins(499, 500), std::nullopt);
    EXPECT_EQ(buyWithCoins(0, 1), std::nullopt);
    EXPECT_EQ(buyWithCoins(0, 0), 0);
    EXPECT_EQ(buyWithCoins(100, -5), std::nullopt); // a negative price is no purchase
    EXPECT_EQ(buyWithCoins(INT32_MAX, INT32_MAX), 0);
    EXPECT_EQ(buyWithCoins(-10, 0), std::nullopt);   // never buys into (or deeper into) the red
}

TEST(Coins, StoredPurchase) {
    sdk::MemoryStore store;
    store.writeInt(keys::Coins, 300);
    // A refused purchase must leave the balance untouched; the next one takes 250 from 300.
    EXPECT_FALSE(buyWithStoredCoins(400, store));
    EXPECT_EQ(store.readInt(keys::Coins), 300);
    EXPECT_TRUE(buyWithStoredCoins(250, store));
    EXPECT_EQ(store.readInt(keys::Coins), 50);
}
