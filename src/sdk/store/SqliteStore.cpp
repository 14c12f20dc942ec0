#include "sdk/store/SqliteStore.h"

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Notices.h"
#include "sdk/store/SaveVerdict.h"
#include "sdk/store/SqliteSupport.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

// Durability: journal_mode=WAL with synchronous=FULL. Each write is one
// autocommit transaction; with FULL, SQLite appends the changed page to the
// -wal file and fsyncs it before the commit returns, so a crash or a power
// cut right after writeInt loses nothing. That is one fsync per write. The
// rollback journal needs several fsyncs per commit (about five times slower
// here), and WAL with synchronous=NORMAL skips the commit fsync: it survives a
// killed process but can lose the last writes on power loss, which breaks the
// "durable on return" promise of platform::KeyValueStore.

namespace sdk {
namespace fs = std::filesystem;
using namespace store;

namespace {

constexpr const char* createSql =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS record("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  value INTEGER NOT NULL"
    ") WITHOUT ROWID;"
    "PRAGMA application_id = 1113684304;" // SqliteStore::applicationId
    "PRAGMA user_version = 1;"            // SqliteStore::schemaVersion
    "COMMIT;";
static_assert(SqliteStore::applicationId == 1113684304);
static_assert(SqliteStore::schemaVersion == 1);

constexpr const char* readSql = "SELECT value FROM record WHERE key = ?1";
constexpr const char* writeSql =
    "INSERT INTO record(key, value) VALUES(?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";

std::string quoted(std::string_view key) {
    std::string s = "\"";
    s.append(key);
    s += '"';
    return s;
}

std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

// Makes a new or renamed directory entry survive a power cut.
void syncDirectory(const fs::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Whether anything is at `p`, a link that leads nowhere included.
bool present(const fs::path& p, std::error_code& ec) {
    const fs::file_status st = fs::symlink_status(p, ec);
    if (st.type() == fs::file_type::not_found) ec.clear();
    return fs::exists(st);
}

std::string envValue(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

} // namespace

struct SqliteStore::Impl {
    fs::path directory;
    fs::path file;
    fs::path lockFile;
    fs::path setAside;
    Status status = Status::Unavailable;
    std::string readOnlyReason; // why writes are refused, for the log line

    sqlite3* db = nullptr;
    Statement readStmt;
    Statement writeStmt;
    int lockFd = -1;

    // Values this run could not put into the file; they shadow the file's.
    std::map<std::string, std::int32_t, std::less<>> memory;

    bool refusedLogged = false;
    bool readErrorLogged = false;
    bool rangeLogged = false;
    std::string writeErrorNotice; // the full-disk notice while it holds
    // Writes that failed since the file last took one (a full disk): the
    // first is reported, the rest counted; the next write that works saves
    // what was kept in memory and reports the count.
    int failedWrites = 0;
    int failedWritesInRun = 0;
    std::string firstWriteFault;
    std::function<void()> onWritten;

    std::string where() const { return "save file " + file.string(); }

    void closeDb() {
        readStmt.finalize();
        writeStmt.finalize();
        if (db) sqlite3_close(db);
        db = nullptr;
    }

    ~Impl() {
        if (failedWritesInRun > 0) {
            std::string lost;
            if (status == Status::Writable && !memory.empty())
                lost = "; " + std::to_string(memory.size()) + (memory.size() == 1 ? " value was" : " values were") + " not saved";
            engine::Log::error(where() + ": " + std::to_string(failedWritesInRun) + (failedWritesInRun == 1 ? " write" : " writes") +
                               " failed in this run" + lost);
        }
        closeDb(); // before the lock goes, so nobody writes during our last checkpoint
        if (lockFd >= 0) ::close(lockFd);
    }

    int openDb(int flags) {
        closeDb();
        int rc = sqlite3_open_v2(file.c_str(), &db, flags | SQLITE_OPEN_NOFOLLOW, nullptr);
        if (db) {
            sqlite3_extended_result_codes(db, 1);
            sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
            sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
            sqlite3_busy_timeout(db, 2000);
        }
        return rc;
    }

    void open() {
        std::error_code ec;
        fs::create_directories(directory, ec);
        if (ec) {
            unavailable("cannot create the save folder " + directory.string() + ": " + ec.message());
            return;
        }
        if (!acquireLock()) {
            openInUse();
            return;
        }
        bool exists = present(file, ec); // a dangling link is there too
        if (ec) {
            unavailable("cannot look at it: " + ec.message());
            return;
        }
        if (!exists) {
            openWritable(true);
            return;
        }

        // Look at the file through a read-only connection first: whatever it
        // turns out to be, neither it nor its -wal is changed before we decide
        // (no checkpoint). SQLite may rebuild the -shm index, which holds no data.
        Inspection found;
        if (auto bad = headerFault(file)) {
            found = verdict(Verdict::Damaged, *bad);
        } else {
            int rc = openDb(SQLITE_OPEN_READONLY);
            found = rc == SQLITE_OK ? inspect(db)
                                    : verdict(isDamage(rc) ? Verdict::Damaged : Verdict::Unreadable,
                                              "opening it failed: " + fault(db, rc));
            if (found.verdict == Verdict::Unreadable && !found.needsRecovery && walIsEmpty()) {
                // A folder that cannot be written has no room for the -shm
                // index SQLite wants beside a WAL file. With no -wal (or an
                // empty one) the file alone is the whole record: read it as
                // it is.
                if (openImmutable() == SQLITE_OK) {
                    Inspection again = inspect(db);
                    if (again.verdict != Verdict::Unreadable) found = again;
                }
            }
            if (found.needsRecovery) {
                // A run was stopped in the middle of a write (a crash or a kill):
                // SQLite plays its journal back on the first read-write open,
                // which restores the last committed record. We hold the save
                // lock, so no other copy is writing.
                rc = openDb(SQLITE_OPEN_READWRITE);
                std::int64_t ignored = 0;
                if (rc == SQLITE_OK) rc = queryInt(db, "SELECT count(*) FROM sqlite_schema", ignored);
                closeDb();
                if (rc == SQLITE_OK) rc = openDb(SQLITE_OPEN_READONLY);
                found = rc == SQLITE_OK ? inspect(db)
                                        : verdict(isDamage(rc) ? Verdict::Damaged : Verdict::Unreadable,
                                                  "recovering its last write failed: " + fault(db, rc));
            }
        }
        switch (found.verdict) {
        case Verdict::Fresh:
        case Verdict::Ours:
            closeDb();
            openWritable(found.verdict == Verdict::Fresh || found.needsStamp, found.verdict == Verdict::Ours);
            return;
        case Verdict::Newer:
            status = Status::NewerVersion;
            readOnlyReason = "the file is from a newer version of Baypark";
            prepareRead();
            engine::Notices::post("The save file " + file.string() + " was written by a newer version of Baypark (save format " +
                                  std::to_string(found.version) + "; this version knows format " +
                                  std::to_string(schemaVersion) + "). It is only read: progress from this copy will not be saved.");
            return;
        case Verdict::Damaged:
        case Verdict::Foreign:
            closeDb();
            replace(found.fault);
            return;
        case Verdict::Unreadable:
            closeDb();
            unavailable(found.fault);
            return;
        }
    }

    // False when another copy holds the lock.
    bool acquireLock() {
        lockFd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
        if (lockFd < 0) {
            engine::Log::warning("save lock " + lockFile.string() + ": cannot open: " + std::strerror(errno) +
                                 "; going on without protection against a second copy");
            return true;
        }
        while (::flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
            if (errno == EINTR) continue;
            if (errno == EWOULDBLOCK) {
                ::close(lockFd);
                lockFd = -1;
                return false;
            }
            engine::Log::warning("save lock " + lockFile.string() + ": cannot lock: " + std::strerror(errno) +
                                 "; going on without protection against a second copy");
            return true;
        }
        return true;
    }

    void openInUse() {
        status = Status::InUse;
        readOnlyReason = "another copy of Baypark is using the file";
        engine::Log::warning(where() + ": locked by another copy of Baypark (" + lockFile.string() + "); opening it read-only");
        std::error_code ec;
        if (present(file, ec)) {
            Inspection found;
            if (auto bad = headerFault(file)) {
                found = verdict(Verdict::Damaged, *bad);
            } else {
                int rc = openDb(SQLITE_OPEN_READONLY);
                found = rc == SQLITE_OK ? inspect(db) : verdict(Verdict::Unreadable, "opening it failed: " + fault(db, rc));
            }
            if (found.verdict == Verdict::Ours || found.verdict == Verdict::Newer) {
                prepareRead();
            } else if (found.verdict != Verdict::Fresh) {
                // The other copy owns the file: it is the one to set it aside.
                engine::Log::error(where() + ": " + found.fault + "; left as it is, since another copy is using it");
                closeDb();
            }
        }
        engine::Notices::post("Another copy of Baypark is using " + file.string() +
                              "; progress from this copy will not be saved.");
    }

    // True when there is no -wal beside the file, or an empty one.
    bool walIsEmpty() const {
        std::error_code ec;
        const fs::path wal = file.string() + "-wal";
        if (!fs::exists(wal, ec)) return !ec;
        const auto size = fs::file_size(wal, ec);
        return !ec && size == 0;
    }

    // A read-only connection that asks for no -shm and no locks: only for a
    // file with nothing in its -wal, while we hold the save lock.
    int openImmutable() {
        closeDb();
        std::string uri = "file:";
        for (unsigned char c : file.string()) {
            if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~') {
                uri += static_cast<char>(c);
            } else {
                char hex[4];
                std::snprintf(hex, sizeof hex, "%%%02X", c);
                uri += hex;
            }
        }
        uri += "?immutable=1";
        int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW, nullptr);
        if (db) {
            sqlite3_extended_result_codes(db, 1);
            sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
            sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        }
        return rc;
    }

    // The record can be read but not written (a read-only folder or file,
    // a full disk): it is shown as stored, and nothing is written.
    void readOnly(const std::string& why) {
        closeDb();
        std::int64_t ignored = 0;
        int rc = openDb(SQLITE_OPEN_READONLY);
        if (rc == SQLITE_OK) rc = queryInt(db, "SELECT count(*) FROM record", ignored);
        if (rc != SQLITE_OK && walIsEmpty()) {
            rc = openImmutable();
            if (rc == SQLITE_OK) rc = queryInt(db, "SELECT count(*) FROM record", ignored);
        }
        if (rc != SQLITE_OK) {
            unavailable(why + "; reading it failed too: " + fault(db, rc));
            return;
        }
        status = Status::ReadOnly;
        readOnlyReason = "the file cannot be written (" + why + ")";
        prepareRead();
        engine::Log::error(where() + ": " + why + "; reading it only");
        engine::Notices::post("The save file " + file.string() + " can be read but not written (" + why +
                              "). Your coins, cars and progress are shown as stored; progress from this run will not be saved.");
    }

    // Opens the file for writing. When that fails and the file already
    // holds our record (`haveRecord`), the record is read only.
    void openWritable(bool create, bool haveRecord = false) {
        std::error_code ec;
        const bool existed = present(file, ec);
        std::vector<fs::path> madeHere;
        if (!existed) {
            madeHere.push_back(file);
            for (const char* side : {"-wal", "-shm", "-journal"})
                if (fs::path p = file.string() + side; !fs::exists(p, ec)) madeHere.push_back(p);
        }
        auto cannot = [&](const std::string& why) {
            // A file this start made but could not set up (a full disk)
            // holds nothing of the player's; left behind, the next start
            // would find an empty save and set it aside as damaged.
            if (!madeHere.empty()) {
                closeDb();
                for (const fs::path& p : madeHere) {
                    std::error_code removeError;
                    if (fs::remove(p, removeError); removeError)
                        engine::Log::warning(where() + ": cannot remove " + p.string() + ", made by this start: " +
                                             removeError.message());
                }
                syncDirectory(directory);
            }
            if (haveRecord) readOnly(why);
            else unavailable(why);
        };
        int rc = openDb(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        if (rc != SQLITE_OK) {
            cannot("opening it for writing failed: " + fault(db, rc));
            return;
        }
        std::string mode;
        {
            Statement st;
            rc = st.prepare(db, "PRAGMA journal_mode = WAL");
            if (rc == SQLITE_OK) rc = sqlite3_step(st.get());
            if (rc == SQLITE_ROW) {
                const char* m = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
                mode = m ? m : "";
                rc = SQLITE_OK;
            }
        }
        if (rc != SQLITE_OK) {
            cannot("setting its journal mode failed: " + fault(db, rc));
            return;
        }
        if (mode != "wal") {
            // Still durable with FULL, only slower: some file systems have no shared memory for WAL.
            engine::Log::warning(where() + ": WAL is not available here, using the " + mode + " journal");
        }
        rc = sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK && create) {
            rc = sqlite3_exec(db, createSql, nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) {
                std::string why = fault(db, rc);
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
                cannot("creating the record failed: " + why);
                return;
            }
        }
        if (rc != SQLITE_OK) {
            cannot("setting it up failed: " + fault(db, rc));
            return;
        }
        if (!existed) syncDirectory(directory);
        rc = writeStmt.prepare(db, writeSql);
        if (rc != SQLITE_OK) {
            cannot("preparing writes failed: " + fault(db, rc));
            return;
        }
        status = Status::Writable;
        prepareRead();
    }

    void prepareRead() {
        int rc = readStmt.prepare(db, readSql);
        if (rc != SQLITE_OK) {
            engine::Log::error(where() + ": preparing reads failed: " + fault(db, rc) + "; every key reads 0");
            readErrorLogged = true;
        }
    }

    // Sets a damaged or foreign file aside and starts a fresh record.
    void replace(const std::string& why) {
        std::string base = file.string() + ".damaged-" + timestamp();
        std::string target = base;
        std::error_code ec;
        for (int n = 2; fs::exists(target, ec) || fs::exists(target + "-wal", ec) || fs::exists(target + "-shm", ec); ++n)
            target = base + "-" + std::to_string(n);

        fs::rename(file, target, ec);
        if (ec) {
            unavailable(why + "; moving it aside to " + target + " failed: " + ec.message());
            return;
        }
        std::string sides;
        for (const char* side : {"-wal", "-shm", "-journal"}) {
            fs::path from = file.string() + side;
            if (!fs::exists(from, ec)) continue;
            // A stale -wal next to the fresh file would be replayed into it: it has to go too.
            fs::rename(from, target + side, ec);
            if (ec) {
                unavailable(why + "; moving " + from.string() + " aside failed: " + ec.message());
                return;
            }
            sides += std::string(sides.empty() ? " (with its " : " and ") + side;
        }
        if (!sides.empty()) sides += ")";
        syncDirectory(directory);
        setAside = target;
        engine::Log::error(where() + ": " + why + "; moved it" + sides + " to " + target + " and started a fresh record");
        engine::Notices::post("The save file " + file.string() + " could not be used: " + why + ". It was kept as " + target +
                              " and a fresh record was started.");
        openWritable(true);
    }

    void unavailable(const std::string& why) {
        closeDb();
        status = Status::Unavailable;
        readOnlyReason = "the file could not be opened";
        engine::Log::error(where() + ": " + why + "; this run keeps the record in memory only");
        engine::Notices::post("The save file " + file.string() + " could not be opened (" + why +
                              "); progress from this run will not be saved.");
    }

    std::int32_t read(std::string_view key) {
        if (auto it = memory.find(key); it != memory.end()) return it->second;
        if (!readStmt) return 0;
        sqlite3_stmt* st = readStmt.get();
        ResetOnExit reset{st};
        sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        int rc = sqlite3_step(st);
        if (rc == SQLITE_DONE) return 0;
        if (rc != SQLITE_ROW) {
            if (!readErrorLogged) {
                engine::Log::error(where() + ": reading " + quoted(key) + " failed: " + fault(db, rc) +
                                   "; it reads 0 (later read errors are not logged)");
                readErrorLogged = true;
            }
            return 0;
        }
        if (sqlite3_column_type(st, 0) != SQLITE_INTEGER) {
            if (!rangeLogged) {
                engine::Log::error(where() + ": the value of " + quoted(key) + " is not an integer; it reads 0");
                rangeLogged = true;
            }
            return 0;
        }
        std::int64_t v = sqlite3_column_int64(st, 0);
        constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
        constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
        if (v < lo || v > hi) {
            if (!rangeLogged) {
                engine::Log::error(where() + ": the value of " + quoted(key) + " (" + std::to_string(v) +
                                   ") does not fit 32 bits; it reads as the nearest that does");
                rangeLogged = true;
            }
            v = v < lo ? lo : hi;
        }
        return static_cast<std::int32_t>(v);
    }

    void write(std::string_view key, std::int32_t value) {
        if (status != Status::Writable) {
            if (!refusedLogged) {
                engine::Log::warning(where() + ": not writing " + quoted(key) + " = " + std::to_string(value) + ": " +
                                     readOnlyReason + "; changes are kept in memory until the game closes (logged once)");
                refusedLogged = true;
            }
            remember(key, value);
            return;
        }
        sqlite3_stmt* st = writeStmt.get();
        int rc;
        {
            ResetOnExit reset{st};
            sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            sqlite3_bind_int64(st, 2, value);
            rc = sqlite3_step(st);
        }
        if (rc == SQLITE_DONE) {
            if (!memory.empty()) {
                if (auto it = memory.find(key); it != memory.end()) memory.erase(it);
                if (failedWrites > 0) saveKept();
            }
            if (onWritten) engine::guard("save written", onWritten);
            return;
        }
        std::string why = fault(db, rc);
        remember(key, value);
        ++failedWritesInRun;
        if (failedWrites++ == 0) {
            firstWriteFault = why;
            engine::Log::error(where() + ": writing " + quoted(key) + " = " + std::to_string(value) + " failed: " + why +
                               "; this and later changes are kept in memory and saved when the file takes writes again"
                               " (further failures are counted, not logged)");
            if (writeErrorNotice.empty()) {
                writeErrorNotice = "Progress could not be saved to " + file.string() + " (" + why +
                                   "). It is saved as soon as there is room again; until then changes are kept only "
                                   "while the game runs.";
                engine::Notices::post(writeErrorNotice);
            }
        }
    }

    // The file takes writes again: what was kept in memory goes in, in one
    // transaction, and the failures are reported with their count.
    void saveKept() {
        int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = writeStmt.get();
        for (auto it = memory.begin(); rc == SQLITE_OK && it != memory.end(); ++it) {
            ResetOnExit reset{st};
            sqlite3_bind_text(st, 1, it->first.data(), static_cast<int>(it->first.size()), SQLITE_STATIC);
            sqlite3_bind_int64(st, 2, it->second);
            rc = sqlite3_step(st) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
        }
        if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return; // still no room: tried again at the next write
        }
        engine::Log::info(where() + ": saving works again after " + std::to_string(failedWrites) + " failed write" +
                          (failedWrites == 1 ? "" : "s") + " (" + firstWriteFault + "); the " + std::to_string(memory.size()) +
                          " value" + (memory.size() == 1 ? "" : "s") + " kept in memory are saved now");
        memory.clear();
        failedWrites = 0;
        // Saving works again: the notice no longer holds, and a later failure is told anew.
        engine::Notices::withdraw(writeErrorNotice);
        writeErrorNotice.clear();
    }

    void remember(std::string_view key, std::int32_t value) {
        auto it = memory.find(key);
        if (it == memory.end()) memory.emplace(std::string(key), value);
        else it->second = value;
    }
};

SqliteStore::SqliteStore(const fs::path& directory) : impl_(std::make_unique<Impl>()) {
    impl_->directory = directory;
    impl_->file = directory / fileName;
    impl_->lockFile = impl_->file.string() + ".lock";
    impl_->open();
}

SqliteStore::~SqliteStore() = default;

fs::path SqliteStore::defaultDirectory() {
    if (std::string dir = envValue("BAYPARK_SAVE_DIR"); !dir.empty()) return dir;
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (std::string xdg = envValue("XDG_DATA_HOME"); !xdg.empty() && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "baypark";
    std::string home = envValue("HOME");
    if (home.empty()) {
        std::vector<char> buf(16384);
        passwd pw{};
        passwd* found = nullptr;
        if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir) home = found->pw_dir;
    }
    if (!home.empty()) return fs::path(home) / ".local" / "share" / "baypark";
    return fs::path("baypark-save");
}

std::int32_t SqliteStore::readInt(std::string_view key) const { return impl_->read(key); }
void SqliteStore::writeInt(std::string_view key, std::int32_t value) { impl_->write(key, value); }

void SqliteStore::setOnWritten(std::function<void()> onWritten) { impl_->onWritten = std::move(onWritten); }
SqliteStore::Status SqliteStore::status() const { return impl_->status; }
const fs::path& SqliteStore::path() const { return impl_->file; }
const fs::path& SqliteStore::setAsidePath() const { return impl_->setAside; }

} // namespace sdk
