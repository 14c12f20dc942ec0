// The save on a disk that fills up or cannot be written: seen through the
// test VFS (a full disk, read-only files) and, when the tests do not run as
// root, a real read-only folder.

#include "sdk/store/SqliteStore.h"

#include "sdk/store/StoreTestSupport.h"
#include "support/PowerLossVfs.h"

#include <gtest/gtest.h>

#include <unistd.h>

using sdk::SqliteStore;
using namespace storetest;

namespace {

// Each test first stores a record on a working disk, then makes the disk or folder fail, then
// compares what the run sees with what the file holds. The notices are shared by the process and
// are cleared on both sides of a test.
class SaveDiskTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Notices::clear(); }
    void TearDown() override { engine::Notices::clear(); }
    // A record as a player leaves it: 250 coins, car 1 bought and chosen, level 7.
    void storeRecord() {
        SqliteStore store(dir.path());
        // A failed ASSERT leaves only this helper, not the test that called it; the test then goes
        // on with no record and fails at its own checks.
        ASSERT_TRUE(store.writable());
        for (const auto& [k, v] : record) store.writeInt(k, v);
    }
    void expectRecord(const SqliteStore& store) {
        for (const auto& [k, v] : record) EXPECT_EQ(store.readInt(k), v) << k;
    }
    const std::vector<std::pair<std::string, int>> record{{"Coins", 250}, {"Car1", 1}, {"CurrentPlayer", 1}, {"LEVELNUMBER", 7}};
    TempDir dir{"save-disk"};
};

TEST_F(SaveDiskTest, AFullDiskDuringPlayIsReportedOnceAndWhatWasKeptIsSavedWhenThereIsRoomAgain) {
    storeRecord();
    LogRecorder log;
    {
        testsupport::PowerLossVfs disk;
        SqliteStore store(dir.path());
        ASSERT_TRUE(store.writable());
        store.writeInt("Warmup", 1); // the -wal has its first frames: later writes grow it
        disk.setDiskFull(true);
        for (int i = 1; i <= 400; ++i) store.writeInt("Coins", 250 + i);
        store.writeInt("LEVELNUMBER", 8);
        EXPECT_EQ(store.readInt("Coins"), 650) << "the run goes on with what it wrote";
        EXPECT_EQ(log.count("failed: "), 1) << "one line for 401 failed writes";
        EXPECT_EQ(noticesContaining("Progress could not be saved to " + (dir / "save.db").string()), 1) << allNotices();
        EXPECT_EQ(engine::Notices::all().size(), 1u) << allNotices();

        disk.setDiskFull(false);
        store.writeInt("Car2", 1);
        EXPECT_EQ(log.count("saving works again after 401 failed writes"), 1);
        EXPECT_EQ(log.count("the 2 values kept in memory are saved now"), 1);
        EXPECT_EQ(noticesContaining("Progress could not be saved"), 0) << "the notice no longer holds: " << allNotices();

        // Full again later in the run: the player is told again.
        disk.setDiskFull(true);
        for (int i = 0; i < 50; ++i) store.writeInt("Coins", 700 + i);
        EXPECT_EQ(noticesContaining("Progress could not be saved"), 1) << allNotices();
        disk.setDiskFull(false);
        store.writeInt("Coins", 650);
        EXPECT_EQ(noticesContaining("Progress could not be saved"), 0) << allNotices();
    }
    // What the disk holds, read by a plain connection.
    RawDb raw(dir / "save.db");
    EXPECT_EQ(raw.queryInt("SELECT value FROM record WHERE key = 'Coins'"), 650);
    EXPECT_EQ(raw.queryInt("SELECT value FROM record WHERE key = 'LEVELNUMBER'"), 8);
    EXPECT_EQ(raw.queryInt("SELECT value FROM record WHERE key = 'Car2'"), 1);
}

TEST_F(SaveDiskTest, AFullDiskUntilTheEndCountsTheFailuresWhenTheGameCloses) {
    storeRecord();
    LogRecorder log;
    {
        testsupport::PowerLossVfs disk;
        SqliteStore store(dir.path());
        store.writeInt("Warmup", 1);
        disk.setDiskFull(true);
        // All 30 writes go to the same key, hence 30 failed writes but only 1 value not saved.
        for (int i = 0; i < 30; ++i) store.writeInt("Coins", i);
        disk.setDiskFull(false); // room again only for the last checkpoint of the closing store
    }
    EXPECT_EQ(log.count("30 writes failed in this run; 1 value was not saved"), 1);
    SqliteStore again(dir.path());
    // No write came after there was room again, so the kept 29 was not carried over and the stored
    // 250 remains.
    EXPECT_EQ(again.readInt("Coins"), 250) << "the file keeps the last value it took";
}

TEST_F(SaveDiskTest, AFullDiskAtTheFirstStartLeavesNothingTheNextStartTakesForDamage) {
    // A full disk at once (the first file SQLite makes cannot grow), and a
    // full disk once the file is there (the -wal or the record cannot be set up).
    for (const int roomFor : {0, 1, 2, 3}) {
        SCOPED_TRACE("writes before the disk is full: " + std::to_string(roomFor));
        TempDir fresh{"save-first-full"};
        engine::Notices::clear();
        {
            testsupport::PowerLossVfs disk;
            disk.setDiskFullAfter(roomFor);
            SqliteStore store(fresh.path());
            EXPECT_NE(store.status(), SqliteStore::Status::Writable);
            store.writeInt("Coins", 50);
            EXPECT_EQ(store.readInt("Coins"), 50) << "the run keeps its changes in memory";
        }
        engine::Notices::clear();
        SqliteStore next(fresh.path());
        EXPECT_EQ(next.status(), SqliteStore::Status::Writable);
        EXPECT_TRUE(next.setAsidePath().empty()) << next.setAsidePath();
        EXPECT_EQ(noticesContaining("could not be used"), 0) << allNotices();
        EXPECT_TRUE(engine::Notices::all().empty()) << allNotices();
        next.writeInt("Coins", 7);
        EXPECT_EQ(next.readInt("Coins"), 7);
    }
}

TEST_F(SaveDiskTest, ARecordThatCannotBeWrittenIsShownAsStoredAndNeverWritten) {
    storeRecord();
    // Taken before the read-only open, so the comparison at the end covers every byte of the file
    // and not just the values.
    const std::string before = readFile(dir / "save.db");
    {
        testsupport::PowerLossVfs disk;
        disk.setReadOnly(true);
        SqliteStore store(dir.path());
        EXPECT_EQ(store.status(), SqliteStore::Status::ReadOnly);
        expectRecord(store);
        // A save that cannot be written is not a damaged one: it must stay in place under its own
        // name.
        EXPECT_TRUE(store.setAsidePath().empty());
        EXPECT_EQ(noticesContaining("can be read but not written"), 1) << allNotices();
        EXPECT_EQ(noticesContaining("Your coins, cars and progress are shown as stored"), 1) << allNotices();
        store.writeInt("Coins", 999);
        EXPECT_EQ(store.readInt("Coins"), 999) << "the run sees its own changes";
        // Counts writes at the disk layer, which also catches any made while opening the store.
        EXPECT_EQ(disk.writes(), 0) << "nothing is written";
    }
    EXPECT_EQ(readFile(dir / "save.db"), before);
    SqliteStore again(dir.path());
    expectRecord(again);
}

TEST_F(SaveDiskTest, AReadOnlyFolderShowsTheRecordAsStored) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into a read-only folder anyway";
    storeRecord();
    // Read and execute still allow listing the folder and opening its files, but nothing can be
    // created in it, side files included.
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    {
        SqliteStore store(dir.path());
        EXPECT_EQ(store.status(), SqliteStore::Status::ReadOnly);
        expectRecord(store);
        EXPECT_EQ(noticesContaining("can be read but not written"), 1) << allNotices();
        store.writeInt("Coins", 1);
    }
    // Write permission has to come back before the reopen, and also for the temporary folder to be
    // removed.
    fs::permissions(dir.path(), fs::perms::owner_all);
    SqliteStore again(dir.path());
    expectRecord(again);
}

} // namespace
