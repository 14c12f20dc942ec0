/*
 * Pins the exact spelling of the stored keys and checks that the helpers which take no store go
 * through the one plugged into platform::Services. Tests that need a store use the fixture, which
 * plugs in a fresh one each time.
 */
#include "game/record/PlayerRecord.h"

#include "game/record/Coins.h"
#include "game/record/LevelNumbering.h"
#include "sdk/store/MemoryStore.h"

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>

using namespace game;

namespace {

// Services is given the address of a member of this fixture, so TearDown must unplug it before the
// fixture and its store are destroyed.
class WithStore : public ::testing::Test {
protected:
    void SetUp() override { platform::Services::setStore(&store); }
    void TearDown() override { platform::Services::reset(); }
    sdk::MemoryStore store;
};

} // namespace

TEST(PlayerRecordKeys, SpelledExactly) {
    // Saved records are found by these strings, so a changed letter would make existing values
    // read as absent.
    EXPECT_EQ(keys::GAMESTART, "GAMESTART");
    EXPECT_EQ(keys::sound, "sound");
    EXPECT_EQ(keys::sfx, "sfx");
    EXPECT_EQ(keys::CONTROLS, "CONTROLS");
    EXPECT_EQ(keys::Coins, "Coins");
    EXPECT_EQ(keys::CurrentPlayer, "CurrentPlayer");
    EXPECT_EQ(keys::Mode, "Mode");
    EXPECT_EQ(keys::LEVELNUMBER, "LEVELNUMBER");
    EXPECT_EQ(keys::LevelPlayed, "LevelPlayed");
    EXPECT_EQ(keys::Rated, "Rated");
}

TEST(PlayerRecordKeys, CarKeyIsCarAndThePlainIndex) {
    EXPECT_EQ(carKey(0), "Car0");
    EXPECT_EQ(carKey(3), "Car3");
    EXPECT_EQ(carKey(12), "Car12");
    EXPECT_EQ(carKey(100), "Car100");
    EXPECT_THROW(carKey(-1), std::invalid_argument);
}

TEST_F(WithStore, Car3MarksTheFourthCarOwned) {
    EXPECT_EQ(readInt(carKey(3)), 0); // absent: not owned
    store.writeInt("Car3", 1);
    EXPECT_EQ(readInt(carKey(3)), 1);
    EXPECT_EQ(readInt(carKey(2)), 0);
}

TEST_F(WithStore, ReadAndWriteGoThroughThePluggedStore) {
    writeInt(keys::Coins, 150);
    EXPECT_EQ(store.readInt("Coins"), 150);
    EXPECT_EQ(readInt(keys::Coins), 150);
    EXPECT_EQ(readInt(keys::Rated), 0);
}

TEST(PlayerRecordStore, NoStorePluggedThrows) {
    // Resetting first keeps a store plugged in elsewhere from answering the read.
    platform::Services::reset();
    EXPECT_THROW(readInt(keys::Coins), std::runtime_error);
}

TEST_F(WithStore, DefaultHelpersUseThePluggedStore) {
    EXPECT_TRUE(writeFirstRunDefaults());
    EXPECT_EQ(store.readInt("GAMESTART"), 1);
    // Without a store argument, the result must still land in the plugged store.
    EXPECT_EQ(addStoredCoins(levelCompleteCoins), 50);
    EXPECT_EQ(recordLevelCompleted(1, 99), 1);
    EXPECT_EQ(store.readInt("LevelPlayed"), 1);
}
