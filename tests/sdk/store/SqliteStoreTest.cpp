/*
 * Exercises the integer save record against real SQLite files in a temporary folder. The tests
 * follow what opening decides: a usable file is written, a damaged or foreign one is moved aside
 * and replaced, and one that is newer or held by another copy is only read while changes stay in
 * memory. Many of them close a store in an inner block and then open a second store or a raw
 * connection, because an open store holds the lock and only a reopened file shows what was saved.
 * The last tests kill writer processes to check what survives.
 */
#include "sdk/store/SqliteStore.h"

#include "sdk/store/StoreTestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <functional>
#include <climits>
#include <random>
#include <thread>

using sdk::SqliteStore;
using namespace storetest;

namespace {

// Each test gets a new fixture and with it a folder of its own, so no save or lock passes from one
// test to the next. The notices are shared by the process and are cleared on both sides.
class SqliteStoreTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Notices::clear(); }
    void TearDown() override { engine::Notices::clear(); }

    fs::path file() const { return dir.path() / "save.db"; }
    // Every file in the save folder whose name holds `part`.
    std::vector<fs::path> filesWith(const std::string& part) const {
        std::vector<fs::path> found;
        for (const auto& e : fs::directory_iterator(dir.path()))
            if (e.path().filename().string().find(part) != std::string::npos) found.push_back(e.path());
        return found;
    }

    TempDir dir{"store"};
};

// "save.db.damaged-YYYYMMDD-HHMMSS"
bool isDatedDamagedName(const std::string& name) {
    const std::string prefix = "save.db.damaged-";
    // The stamp is 8 digits of date, a dash and 6 digits of time, 15 characters in all. The size
    // is checked first, so the loop can index without running past the end and a longer name is
    // turned down.
    if (name.size() != prefix.size() + 15 || name.compare(0, prefix.size(), prefix) != 0) return false;
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
        const bool dash = i == prefix.size() + 8;
        // isdigit is undefined for negative values, which a plain char can hold, hence the cast.
        if (dash ? name[i] != '-' : !std::isdigit(static_cast<unsigned char>(name[i]))) return false;
    }
    return true;
}

} // namespace

TEST_F(SqliteStoreTest, AbsentKeyReadsZero) {
    SqliteStore store(dir.path());
    EXPECT_EQ(store.status(), SqliteStore::Status::Writable);
    EXPECT_EQ(store.readInt("Coins"), 0);
    EXPECT_EQ(store.readInt("never-written"), 0);
    EXPECT_EQ(store.readInt(""), 0);
    // Opening alone makes the file. No write has happened yet.
    EXPECT_TRUE(fs::exists(file()));
    EXPECT_EQ(store.path(), file());
    EXPECT_TRUE(store.setAsidePath().empty());
    EXPECT_TRUE(engine::Notices::all().empty()) << allNotices();
}

TEST_F(SqliteStoreTest, CreatesMissingFolders) {
    fs::path deep = dir.path() / "a" / "b" / "baypark";
    SqliteStore store(deep);
    EXPECT_TRUE(store.writable());
    store.writeInt("Coins", 5);
    EXPECT_TRUE(fs::exists(deep / "save.db"));
}

TEST_F(SqliteStoreTest, WritesPersistAcrossReopen) {
    {
        // This store has to be gone before the next one opens. Otherwise the second would find the
        // lock taken and would not be writable.
        SqliteStore store(dir.path());
        store.writeInt("GAMESTART", 1);
        store.writeInt("Coins", 150);
        store.writeInt("Coins", 300); // replaces
        store.writeInt("Car0", 1);
        store.writeInt("Car12", 1);
        store.writeInt("LevelPlayed", 74);
        // The two ends of the 32-bit range, where a conversion on the way to SQLite's 64-bit
        // integers and back would show.
        store.writeInt("max", INT32_MAX);
        store.writeInt("min", INT32_MIN);
        store.writeInt("zero", 0);
        EXPECT_EQ(store.readInt("Coins"), 300); // a write is seen by the next read
    }
    SqliteStore store(dir.path());
    ASSERT_TRUE(store.writable());
    EXPECT_EQ(store.readInt("GAMESTART"), 1);
    EXPECT_EQ(store.readInt("Coins"), 300);
    EXPECT_EQ(store.readInt("Car0"), 1);
    EXPECT_EQ(store.readInt("Car12"), 1);
    // Car1 was never written, but Car12 was. Zero here shows that keys match as a whole and not by
    // prefix.
    EXPECT_EQ(store.readInt("Car1"), 0);
    EXPECT_EQ(store.readInt("LevelPlayed"), 74);
    EXPECT_EQ(store.readInt("max"), INT32_MAX);
    EXPECT_EQ(store.readInt("min"), INT32_MIN);
    EXPECT_EQ(store.readInt("zero"), 0);
}

TEST_F(SqliteStoreTest, FileCarriesVersionIdAndWal) {
    { SqliteStore(dir.path()).writeInt("Coins", 1); }
    // A plain connection, so the header values are read from the file and not from what the store
    // remembers. WAL mode is recorded in the file itself and is therefore visible to a later
    // connection.
    RawDb raw(file());
    EXPECT_EQ(raw.queryInt("PRAGMA user_version"), SqliteStore::schemaVersion);
    EXPECT_EQ(raw.queryInt("PRAGMA application_id"), SqliteStore::applicationId);
    EXPECT_EQ(raw.queryText("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(raw.queryInt("SELECT value FROM record WHERE key = 'Coins'"), 1);
}

TEST_F(SqliteStoreTest, KeysAreCaseSensitiveAndBoundAsText) {
    SqliteStore store(dir.path());
    // Pasted into a statement, this text would close the string and drop the table. Bound as a
    // parameter, it is just an odd key, and the reads below still find the table in place.
    const std::string nasty = "x'); DROP TABLE record; --";
    store.writeInt(nasty, 7);
    store.writeInt("Coins", 1);
    store.writeInt("coins", 2);
    EXPECT_EQ(store.readInt(nasty), 7);
    EXPECT_EQ(store.readInt("Coins"), 1);
    EXPECT_EQ(store.readInt("coins"), 2);
    EXPECT_EQ(store.readInt("COINS"), 0);
    // A key is its bytes, not a C string: a view into a longer buffer works.
    std::string buffer = "Car3Car4";
    // The view covers four bytes of "Car3Car4" with no terminator behind them. Code that read up
    // to the terminator would store the value under the longer key.
    store.writeInt(std::string_view(buffer).substr(0, 4), 1);
    EXPECT_EQ(store.readInt("Car3"), 1);
    EXPECT_EQ(store.readInt("Car3Car4"), 0);
}

TEST_F(SqliteStoreTest, DamagedFileIsSetAsideWithWalAndShm) {
    const std::string junk(5000, 'x');
    writeFile(file(), "this is not a save file\n" + junk);
    // Both side files have to move together with the file. SQLite pairs them with the database by
    // name, so an old -wal left in place would sit beside the fresh record.
    writeFile(dir / "save.db-wal", "old wal bytes");
    writeFile(dir / "save.db-shm", "old shm bytes");
    LogRecorder log;

    SqliteStore store(dir.path());

    EXPECT_EQ(store.status(), SqliteStore::Status::Writable);
    EXPECT_EQ(store.readInt("Coins"), 0); // a fresh record
    const fs::path aside = store.setAsidePath();
    ASSERT_FALSE(aside.empty());
    EXPECT_TRUE(isDatedDamagedName(aside.filename().string())) << aside;
    EXPECT_EQ(aside.parent_path(), dir.path());
    // Setting aside is a move and not a repair: the bytes must be the same, so that the player can
    // still try to recover something.
    EXPECT_EQ(readFile(aside), "this is not a save file\n" + junk);
    EXPECT_EQ(readFile(aside.string() + "-wal"), "old wal bytes");
    EXPECT_EQ(readFile(aside.string() + "-shm"), "old shm bytes");
    // The fresh record has no trace of the old side files.
    EXPECT_NE(readFile(dir / "save.db-wal"), "old wal bytes");
    EXPECT_NE(readFile(dir / "save.db-shm"), "old shm bytes");

    // One damaged file gives one notice. It has to name the old place, the new place, the reason
    // and the consequence.
    ASSERT_EQ(engine::Notices::all().size(), 1u) << allNotices();
    const std::string& notice = engine::Notices::all().front();
    EXPECT_NE(notice.find(file().string()), std::string::npos) << notice;
    EXPECT_NE(notice.find(aside.string()), std::string::npos) << notice;
    EXPECT_NE(notice.find("not a SQLite database"), std::string::npos) << notice;
    EXPECT_NE(notice.find("fresh record"), std::string::npos) << notice;
    EXPECT_GE(log.count("save file " + file().string()), 1);

    // The fresh record works and lasts.
    store.writeInt("Coins", 50);
    EXPECT_EQ(store.readInt("Coins"), 50);
}

TEST_F(SqliteStoreTest, FreshRecordAfterDamageLasts) {
    writeFile(file(), std::string(3000, '\x7f'));
    { SqliteStore(dir.path()).writeInt("Coins", 50); }
    // Clears the notice from the first opening, so the check below speaks only about the second.
    engine::Notices::clear();
    SqliteStore store(dir.path());
    EXPECT_TRUE(store.writable());
    EXPECT_TRUE(store.setAsidePath().empty());
    EXPECT_EQ(store.readInt("Coins"), 50);
    EXPECT_TRUE(engine::Notices::all().empty()) << allNotices();
    // No side files were made by hand here, so the one damaged file is the only match. A second
    // would mean that the fresh record had been set aside too.
    EXPECT_EQ(filesWith(".damaged-").size(), 1u);
}

TEST_F(SqliteStoreTest, TwoDamagedFilesInOneSecondKeepBoth) {
    // The date in the name counts whole seconds, so two files set aside at once ask for the same
    // name. The second must get another one instead of replacing the first.
    writeFile(file(), "first bad file, long enough to not be empty.............................................");
    { SqliteStore store(dir.path()); }
    writeFile(file(), "second bad file, long enough to not be empty............................................");
    { SqliteStore store(dir.path()); }
    // Side files share the name's middle part and are filtered out below, so only the databases
    // themselves are counted.
    auto kept = filesWith(".damaged-");
    std::vector<std::string> contents;
    for (const auto& p : kept)
        if (p.string().find("-wal") == std::string::npos && p.string().find("-shm") == std::string::npos)
            contents.push_back(readFile(p));
    EXPECT_EQ(contents.size(), 2u);
}

TEST_F(SqliteStoreTest, CorruptPagesAreSetAside) {
    {
        SqliteStore store(dir.path());
        // Enough records to make the file grow past its first pages.
        for (int i = 0; i < 400; ++i) store.writeInt("Car" + std::to_string(i), i);
    }
    // Makes sure that the page about to be overwritten exists, and that closing the store moved
    // the records from the -wal into the main file.
    ASSERT_GT(fs::file_size(file()), 3 * 4096u);
    {
        // Overwrite the second page (the record table's root) with rubbish.
        std::fstream f(file(), std::ios::binary | std::ios::in | std::ios::out);
        // The first page takes bytes 0 to 4095 and stays whole, so the file still has a valid
        // SQLite header. Only a look beyond the header can find this damage.
        f.seekp(4096);
        std::string rubbish(4096, '\xA5');
        f.write(rubbish.data(), static_cast<std::streamsize>(rubbish.size()));
    }
    SqliteStore store(dir.path());
    EXPECT_TRUE(store.writable());
    EXPECT_FALSE(store.setAsidePath().empty());
    // Car5 held 5 before. Zero shows that the record was started anew and that nothing was carried
    // over from the damaged file.
    EXPECT_EQ(store.readInt("Car5"), 0);
    EXPECT_EQ(noticesContaining("damaged"), 1) << allNotices();
    EXPECT_EQ(noticesContaining(file().string()), 1) << allNotices();
}

TEST_F(SqliteStoreTest, ForeignSqliteDatabaseIsSetAside) {
    {
        RawDb raw(file());
        // A healthy database without a record table, so no integrity check would object to it. It
        // is turned down for whose it is.
        raw.exec("CREATE TABLE users(id INTEGER PRIMARY KEY, name TEXT); INSERT INTO users(name) VALUES('ann');");
    }
    SqliteStore store(dir.path());
    EXPECT_TRUE(store.writable());
    ASSERT_FALSE(store.setAsidePath().empty());
    EXPECT_EQ(noticesContaining("not a Baypark save"), 1) << allNotices();
    EXPECT_EQ(noticesContaining(store.setAsidePath().string()), 1) << allNotices();
    // The other program's file is kept whole.
    RawDb kept(store.setAsidePath());
    EXPECT_EQ(kept.queryText("SELECT name FROM users"), "ann");
}

TEST_F(SqliteStoreTest, OtherProgramsApplicationIdIsForeign) {
    {
        RawDb raw(file());
        // The table has the right name and key and value columns, which leaves the application id
        // to show that the file belongs to someone else.
        raw.exec("CREATE TABLE record(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;"
                 "PRAGMA application_id = 1234;");
    }
    SqliteStore store(dir.path());
    EXPECT_TRUE(store.writable());
    EXPECT_FALSE(store.setAsidePath().empty());
    EXPECT_EQ(noticesContaining("another program"), 1) << allNotices();
}

TEST_F(SqliteStoreTest, RecordTableOfWrongShapeIsSetAside) {
    {
        RawDb raw(file());
        // The name is right but the columns are not. Accepting the file by table name alone would
        // make later reads and writes of key and value fail.
        raw.exec("CREATE TABLE record(a, b, c); INSERT INTO record VALUES(1, 2, 3);");
    }
    SqliteStore store(dir.path());
    EXPECT_TRUE(store.writable());
    EXPECT_FALSE(store.setAsidePath().empty());
    EXPECT_EQ(noticesContaining("wrong shape"), 1) << allNotices();
    store.writeInt("Coins", 3);
    EXPECT_EQ(store.readInt("Coins"), 3);
}

// An empty file alone holds nothing of ours: it is set aside like any file
// that is not a save. An empty file with a -wal beside it is what SQLite
// leaves before its first checkpoint: it is used as it is.
TEST_F(SqliteStoreTest, ASaveThatIsNoPlainFileIsSetAsideByWhatItIsAndNoLinkIsFollowed) {
    TempDir elsewhere{"store-elsewhere"};
    {
        SqliteStore other(elsewhere.path());
        other.writeInt("Coins", 900);
    }
    // Read after the other store has closed, so its content is settled and can be compared byte
    // for byte after each case.
    const std::string otherBefore = readFile(elsewhere / "save.db");
    // make puts something at the path where the save should be, and words is the part of the
    // notice that must say what it found there.
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        std::string words;
    };
    const std::vector<Case> cases{
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "it is a folder, not a file"},
        {"a named pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "it is a named pipe (FIFO), not a file"},
        {"a link to another save", [&](const fs::path& p) { fs::create_symlink(elsewhere / "save.db", p); },
         "it is a symbolic link to " + (elsewhere / "save.db").string() + ", which the save never follows"},
        {"a link to nothing", [&](const fs::path& p) { fs::create_symlink(elsewhere / "new.db", p); },
         "it is a symbolic link to " + (elsewhere / "new.db").string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes what the previous case left, the set-aside object and the lock included. The
        // list is complete before the first removal, so the folder is not changed while it is
        // being walked. remove_all takes away a link itself and not its target.
        for (const auto& p : filesWith("save.db")) fs::remove_all(p);
        engine::Notices::clear();
        c.make(file());
        {
            SqliteStore store(dir.path());
            EXPECT_TRUE(store.writable());
            ASSERT_FALSE(store.setAsidePath().empty());
            EXPECT_EQ(noticesContaining(c.words), 1) << allNotices();
            // The kind of object is recognised before anything is opened as a database, so the
            // notice must not blame the content.
            EXPECT_EQ(noticesContaining("not a SQLite database"), 0) << allNotices();
            store.writeInt("Coins", 5);
            // The fresh record is a file of its own in the save folder.
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file())));
        }
        SqliteStore again(dir.path());
        EXPECT_EQ(again.readInt("Coins"), 5);
        EXPECT_EQ(readFile(elsewhere / "save.db"), otherBefore) << "what a link leads to is never written";
        EXPECT_FALSE(fs::exists(elsewhere / "new.db")) << "nor made";
    }
}

TEST_F(SqliteStoreTest, EmptyFileIsSetAsideUnlessItsWalIsBesideIt) {
    writeFile(file(), "");
    {
        SqliteStore store(dir.path());
        EXPECT_TRUE(store.writable());
        ASSERT_FALSE(store.setAsidePath().empty());
        EXPECT_TRUE(isDatedDamagedName(store.setAsidePath().filename().string())) << store.setAsidePath();
        EXPECT_EQ(fs::file_size(store.setAsidePath()), 0u);
        EXPECT_EQ(noticesContaining("it is empty (0 bytes) and holds no record"), 1) << allNotices();
        store.writeInt("Coins", 1);
    }
    engine::Notices::clear();
    // Starts over in the same folder, so the set-aside file from the first half cannot influence
    // the second.
    for (const auto& p : filesWith("save.db")) fs::remove(p);
    writeFile(file(), "");
    // The -wal is empty too. Its presence alone tells a database that SQLite has just begun from
    // an empty file that somebody put there.
    writeFile(dir / "save.db-wal", "");
    SqliteStore store(dir.path());
    EXPECT_TRUE(store.writable());
    EXPECT_TRUE(store.setAsidePath().empty());
    EXPECT_TRUE(engine::Notices::all().empty()) << allNotices();
    store.writeInt("Coins", 1);
    EXPECT_EQ(store.readInt("Coins"), 1);
}

TEST_F(SqliteStoreTest, NewerVersionIsReadButNotWritten) {
    {
        SqliteStore store(dir.path());
        store.writeInt("Coins", 70);
        store.writeInt("LevelPlayed", 12);
    }
    { RawDb(file()).exec("PRAGMA user_version = " + std::to_string(SqliteStore::schemaVersion + 1)); }
    LogRecorder log;
    {
        SqliteStore store(dir.path());
        // A newer save is neither damaged nor foreign, so it is not set aside: the newer game can
        // still use it. Its values are shown, but writing could break rules this version does not
        // know.
        EXPECT_EQ(store.status(), SqliteStore::Status::NewerVersion);
        EXPECT_FALSE(store.writable());
        EXPECT_TRUE(store.setAsidePath().empty());
        EXPECT_EQ(store.readInt("Coins"), 70);
        EXPECT_EQ(store.readInt("LevelPlayed"), 12);
        EXPECT_NO_THROW(store.writeInt("Coins", 999));
        EXPECT_NO_THROW(store.writeInt("LevelPlayed", 13));
        EXPECT_NO_THROW(store.writeInt("Coins", 1000));
        // This run still sees its own changes.
        EXPECT_EQ(store.readInt("Coins"), 1000);
        EXPECT_EQ(store.readInt("LevelPlayed"), 13);
        // Three writes were refused, and a line for each would flood the log during play.
        EXPECT_EQ(log.count("not writing"), 1); // logged once
        EXPECT_EQ(noticesContaining("newer version of Baypark"), 1) << allNotices();
        EXPECT_EQ(noticesContaining(file().string()), 1) << allNotices();
    }
    // Opened after the store has closed. The values 1000 and 13 lived in the store's memory and
    // must not show up here.
    RawDb raw(file());
    EXPECT_EQ(raw.queryInt("SELECT value FROM record WHERE key = 'Coins'"), 70);
    EXPECT_EQ(raw.queryInt("SELECT value FROM record WHERE key = 'LevelPlayed'"), 12);
    EXPECT_EQ(raw.queryInt("PRAGMA user_version"), SqliteStore::schemaVersion + 1);
    EXPECT_TRUE(filesWith(".damaged-").empty());
}

TEST_F(SqliteStoreTest, SecondCopyReadsButDoesNotWrite) {
    SqliteStore first(dir.path());
    first.writeInt("Coins", 5);
    ASSERT_TRUE(first.writable());
    EXPECT_TRUE(fs::exists(dir / "save.db.lock"));
    {
        LogRecorder log;
        // This works within one process because a flock lock belongs to the opening and not to the
        // process: the second store opens the lock file by itself and is refused like a stranger.
        SqliteStore second(dir.path());
        EXPECT_EQ(second.status(), SqliteStore::Status::InUse);
        EXPECT_EQ(second.readInt("Coins"), 5);
        EXPECT_EQ(noticesContaining("Another copy of Baypark is using " + file().string()), 1) << allNotices();
        EXPECT_EQ(noticesContaining("will not be saved"), 1) << allNotices();

        second.writeInt("Coins", 9);
        second.writeInt("Car1", 1);
        EXPECT_EQ(second.readInt("Coins"), 9); // kept for this copy's run
        EXPECT_EQ(first.readInt("Coins"), 5);  // never reached the file
        EXPECT_EQ(first.readInt("Car1"), 0);
        EXPECT_EQ(log.count("not writing"), 1);

        first.writeInt("LevelPlayed", 3);
        // LevelPlayed was not changed by the second copy, so its read goes to the file. For Coins
        // it would get its own 9 from memory.
        EXPECT_EQ(second.readInt("LevelPlayed"), 3); // the second copy reads the file live
    }
    first.writeInt("Coins", 6);
    EXPECT_EQ(first.readInt("Coins"), 6);
}

// The hook the web build copies the file out with: once per write that
// reached the file (the value is already there when it runs), never for a
// write that stayed in memory, and a failing hook does not undo the write.
TEST_F(SqliteStoreTest, OnWrittenRunsAfterEachWriteThatReachedTheFile) {
    SqliteStore first(dir.path());
    std::vector<std::int32_t> seen;
    // The hook reads through the store that calls it. Seeing 5 and then 7 proves that the value is
    // in place before the hook runs and that the hook may use the store.
    first.setOnWritten([&] { seen.push_back(first.readInt("Coins")); });
    first.writeInt("Coins", 5);
    first.writeInt("Coins", 7);
    EXPECT_EQ(seen, (std::vector<std::int32_t>{5, 7}));

    SqliteStore second(dir.path()); // in use: its writes stay in memory
    int secondCalls = 0;
    second.setOnWritten([&] { ++secondCalls; });
    second.writeInt("Coins", 9);
    EXPECT_EQ(secondCalls, 0);

    first.setOnWritten([] { throw std::runtime_error("copy-out failed"); });
    // If the exception left writeInt, the test would end here as a failure.
    first.writeInt("Coins", 11);
    EXPECT_EQ(first.readInt("Coins"), 11);
    // A raw connection can read while the store is open, since in WAL mode readers and a writer do
    // not block each other. It confirms that 11 is in the file and not only in memory.
    EXPECT_EQ(RawDb(file()).queryInt("SELECT value FROM record WHERE key = 'Coins'"), 11);
}

TEST_F(SqliteStoreTest, LockIsReleasedWhenTheStoreCloses) {
    { SqliteStore first(dir.path()); }
    // Being writable depends on getting the lock, so this fails if the closed store still held it.
    SqliteStore again(dir.path());
    EXPECT_TRUE(again.writable());
    EXPECT_TRUE(engine::Notices::all().empty()) << allNotices();
}

TEST_F(SqliteStoreTest, SecondCopyInAnotherProcessDoesNotWrite) {
    SqliteStore first(dir.path());
    first.writeInt("Coins", 11);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Silences the log in the child, whose lines would mix with the parent's output.
        engine::Log::setSink([](engine::LogLevel, std::string_view) {});
        // The child opens a store of its own and leaves the inherited one alone, because a SQLite
        // connection must not be used across a fork.
        SqliteStore second(dir.path());
        int code = second.status() == SqliteStore::Status::InUse ? 0 : 1;
        if (second.readInt("Coins") != 11) code = 2;
        second.writeInt("Coins", 99);
        // _exit and not exit or return: the child must not run the fixture's cleanup, which
        // belongs to the parent. The code carries the result: 0 is as expected, 1 a wrong status,
        // 2 a wrong value.
        _exit(code);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child that crashed has no exit code to read, so this has to hold before the next check
    // means anything.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(first.readInt("Coins"), 11);
}

TEST_F(SqliteStoreTest, SecondCopyLeavesADamagedFileAlone) {
    // Only the copy holding the lock may move the file.
    int fd = ::open((dir / "save.db.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    // The test itself plays the first copy by taking the lock the store uses. The file is written
    // only afterwards, so it is never there without an owner.
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    writeFile(file(), "held by someone else, and not a database either.................................");
    {
        SqliteStore second(dir.path());
        EXPECT_EQ(second.status(), SqliteStore::Status::InUse);
        EXPECT_EQ(second.readInt("Coins"), 0);
        EXPECT_TRUE(second.setAsidePath().empty());
    }
    // If a copy without the lock could move the file, it would pull it away from under the copy
    // that is using it.
    EXPECT_TRUE(filesWith(".damaged-").empty());
    ::close(fd);
}

TEST_F(SqliteStoreTest, UnusableFolderKeepsTheRunInMemory) {
    // A plain file in the middle of the path makes creating the folder fail for every user, root
    // included, which a folder without write permission would not.
    writeFile(dir / "blocker", "a file where the folder should be");
    SqliteStore store(dir / "blocker" / "baypark");
    EXPECT_EQ(store.status(), SqliteStore::Status::Unavailable);
    EXPECT_NO_THROW(store.writeInt("Coins", 4));
    EXPECT_EQ(store.readInt("Coins"), 4);
    EXPECT_EQ(noticesContaining("will not be saved"), 1) << allNotices();
    EXPECT_EQ(noticesContaining((dir / "blocker" / "baypark").string()), 1) << allNotices();
}

TEST_F(SqliteStoreTest, HandEditedValuesReadSafely) {
    { SqliteStore(dir.path()).writeInt("Coins", 1); }
    {
        RawDb raw(file());
        // SQLite stores 64-bit integers, so an edited file can exceed what readInt returns. Cut to
        // 32 bits, 5,000,000,000 would come out as 705,032,704. It is held to the nearest limit
        // instead.
        raw.exec("UPDATE record SET value = 5000000000 WHERE key = 'Coins';"
                 "INSERT INTO record VALUES('low', -5000000000);");
    }
    SqliteStore store(dir.path());
    EXPECT_EQ(store.readInt("Coins"), INT32_MAX);
    EXPECT_EQ(store.readInt("low"), INT32_MIN);
}

TEST(SqliteStoreDefaultDirectory, HonoursOverrideThenXdgThenHome) {
    {
        ScopedEnv save("BAYPARK_SAVE_DIR", "/tmp/my-saves");
        ScopedEnv xdg("XDG_DATA_HOME", "/tmp/xdg");
        // The override is used as it stands, while the other two sources get baypark appended.
        EXPECT_EQ(SqliteStore::defaultDirectory(), fs::path("/tmp/my-saves"));
    }
    {
        ScopedEnv save("BAYPARK_SAVE_DIR", nullptr);
        ScopedEnv xdg("XDG_DATA_HOME", "/tmp/xdg");
        EXPECT_EQ(SqliteStore::defaultDirectory(), fs::path("/tmp/xdg/baypark"));
    }
    {
        ScopedEnv save("BAYPARK_SAVE_DIR", "");
        // A relative XDG_DATA_HOME would depend on the folder the game was started from, so it is
        // passed over in favour of HOME.
        ScopedEnv xdg("XDG_DATA_HOME", "relative/ignored");
        ScopedEnv home("HOME", "/home/player");
        EXPECT_EQ(SqliteStore::defaultDirectory(), fs::path("/home/player/.local/share/baypark"));
    }
    {
        ScopedEnv save("BAYPARK_SAVE_DIR", nullptr);
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        ScopedEnv home("HOME", "/home/player");
        EXPECT_EQ(SqliteStore::defaultDirectory(), fs::path("/home/player/.local/share/baypark"));
    }
}

// A writer killed at a random moment, over and over: each time the file
// reopens clean and holds at least the last value the writer was told was
// written (and at most the one write that was in flight).
TEST_F(SqliteStoreTest, KilledWriterLosesNoAcknowledgedWrite) {
    // The seed differs from run to run and is put in the trace, so a failing run can be repeated
    // with the same delays, though not with the same scheduling.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayUs(0, 15000);

    // Carries over from round to round, since all rounds write to the same file and each writer
    // continues from the value it finds.
    std::int32_t floor = 0; // value seen at the last reopen
    int rounds = 0;
    int killedMidRun = 0;
    const auto start = std::chrono::steady_clock::now();
    // Ends after 100 rounds or about 4 seconds, whichever comes first, so a slow machine does not
    // hold up the whole run.
    while (rounds < 100 && std::chrono::steady_clock::now() - start < std::chrono::seconds(4)) {
        ++rounds;
        // The pipe is how the writer reports. What it has sent stays readable after its death, so
        // the parent learns the last acknowledged value even though the writer was killed.
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            engine::Log::setSink([](engine::LogLevel, std::string_view) {});
            SqliteStore store(dir.path());
            if (!store.writable()) _exit(3);
            std::int32_t v = store.readInt("Coins");
            for (;;) {
                ++v;
                store.writeInt("Coins", v);
                store.writeInt("LevelPlayed", v); // a second key, so the last commit is not the only page
                // Sent only after both writes have returned, so a number in the pipe is a promise
                // that Coins holds at least that value. Four bytes go into a pipe in one piece, so
                // the reader never sees half a number.
                if (::write(fds[1], &v, sizeof v) != static_cast<ssize_t>(sizeof v)) _exit(4);
            }
        }
        ::close(fds[1]);
        // The kill's random delay counts from the first acknowledged write, so
        // a slow start on a loaded machine cannot turn every round into a kill
        // before anything was written.
        std::int32_t v = 0;
        // Waits until the first number arrives. If the writer dies before that, the read ends
        // without data because the parent has closed its own writing end.
        const bool first = ::read(fds[0], &v, sizeof v) == static_cast<ssize_t>(sizeof v);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        // The lock goes away with the process, so the parent must wait for its end before it opens
        // the store below.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(first) << "round " << rounds << ": the writer died before its first write, status " << status;
        // The writer's own exits, 3 for a store it cannot write and 4 for a broken pipe, would
        // show up here as a normal end.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;

        // The writer reads floor from the file and adds one before its first write, so any other
        // number means that it began from a different value.
        ASSERT_EQ(v, floor + 1) << "acknowledgements out of order";
        std::int32_t acknowledged = v;
        bool any = false;
        // Drains what was still in the pipe. The loop ends because no writing end is left open:
        // the parent closed its own and the kill closed the child's.
        while (::read(fds[0], &v, sizeof v) == static_cast<ssize_t>(sizeof v)) {
            ASSERT_EQ(v, acknowledged + 1) << "acknowledgements out of order";
            acknowledged = v;
            any = true;
        }
        ::close(fds[0]);
        if (any) ++killedMidRun;

        SqliteStore check(dir.path());
        ASSERT_TRUE(check.writable());
        ASSERT_TRUE(check.setAsidePath().empty()) << "round " << rounds << ": a killed writer left a file seen as damaged";
        const std::int32_t coins = check.readInt("Coins");
        ASSERT_GE(coins, acknowledged) << "round " << rounds << ": an acknowledged write was lost";
        // The kill can fall between the write of Coins and its report. With 41 as the last number
        // received, the file may hold 41 or 42, but 40 would be a loss and 43 impossible.
        ASSERT_LE(coins, acknowledged + 1) << "round " << rounds;
        // Takes what the file holds and not the last acknowledged value, because the next writer
        // starts from the file.
        floor = coins;
    }
    EXPECT_TRUE(engine::Notices::all().empty()) << allNotices();
    EXPECT_GE(rounds, 20);
    // Only rounds with a second acknowledgement count. Without this bound the test could pass
    // although nearly every kill came right after the first write. For 100 rounds at least 33 are
    // needed.
    EXPECT_GE(killedMidRun, rounds / 3) << "too few rounds were killed in the middle of writing";
    RecordProperty("rounds", rounds);
    RecordProperty("final_value", floor);
}

namespace {

// A writer on the rollback journal killed in the middle of a transaction
// leaves a hot journal beside the file; reading it then needs a read-write
// open to play the journal back.
TEST_F(SqliteStoreTest, AWriteCutShortInTheRollbackJournalIsPlayedBackAndTheSaveStaysWritable) {
    {
        SqliteStore store(dir.path());
        // Closing this store also gives up its lock and connection, so the child can switch the
        // journal mode, which needs the file to itself.
        store.writeInt("Coins", 150);
    }
    const auto file = (dir / "save.db").string();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        sqlite3* db = nullptr;
        if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) _exit(3);
        // The mode has to change before BEGIN, since it cannot change inside a transaction. The
        // 100,000 random bytes make the transaction span many pages, and it is never committed.
        if (sqlite3_exec(db, "PRAGMA journal_mode=DELETE; BEGIN; UPDATE record SET value = 999 WHERE key = 'Coins';"
                             "CREATE TABLE filler(x); INSERT INTO filler VALUES (randomblob(100000));",
                         nullptr, nullptr, nullptr) != SQLITE_OK)
            _exit(4);
        // Push the changed pages out to the file so that only the journal can undo them.
        sqlite3_db_cacheflush(db);
        ::kill(::getpid(), SIGKILL);
        // Reached only if the signal did not end the process. The parent then sees a normal exit
        // and fails the check on WIFSIGNALED.
        _exit(5);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;
    // Checks the setup itself: without a journal on disk there would be nothing to play back, and
    // the checks below would prove nothing about recovery.
    ASSERT_TRUE(fs::exists(file + "-journal")) << "no journal was left behind";

    SqliteStore store(dir.path());
    EXPECT_TRUE(store.writable());
    EXPECT_TRUE(store.setAsidePath().empty());
    EXPECT_EQ(store.readInt("Coins"), 150) << "the half-done write is rolled back";
    store.writeInt("Coins", 200);
    // The temporary store opens while the first one still holds the lock, so it can only read. It
    // has no changes of its own, so 200 must come from the file.
    EXPECT_EQ(SqliteStore(dir.path()).readInt("Coins"), 200);
}

} // namespace
