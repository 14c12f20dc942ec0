/*
 * Checks the in-memory store: an absent key reads zero, keys are case-sensitive, and the history
 * keeps both writes to a key in order, the replaced one included.
 */
#include "sdk/store/MemoryStore.h"

#include <gtest/gtest.h>

TEST(MemoryStore, AbsentReadsZeroAndWritesAreSeen) {
    sdk::MemoryStore store;
    EXPECT_EQ(store.readInt("Coins"), 0);
    EXPECT_FALSE(store.contains("Coins"));
    store.writeInt("Coins", 50);
    store.writeInt("Coins", 100);
    EXPECT_EQ(store.readInt("Coins"), 100);
    EXPECT_EQ(store.readInt("coins"), 0);
    EXPECT_TRUE(store.contains("Coins"));
    ASSERT_EQ(store.history().size(), 2u);
    EXPECT_EQ(store.history()[0].first, "Coins");
    EXPECT_EQ(store.history()[0].second, 50);
}
