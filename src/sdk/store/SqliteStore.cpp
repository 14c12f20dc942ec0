#include "sdk/store/SqliteStore.h"

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Notices.h"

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

// "file is not a database (SQLite code 26)"
std::string fault(sqlite3* db, int rc) {
    const char* text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    int code = db ? sqlite3_extended_errcode(db) : rc;
    return std::string(text) + " (SQLite code " + std::to_string(code) + ")";
}

bool isDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

class Statement {
public:
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(stmt_); }

    int prepare(sqlite3* db, const char* sql) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
    }
    void finalize() {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
    sqlite3_stmt* get() const { return stmt_; }
    explicit operator bool() const { return stmt_ != nullptr; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Resets a statement when a read or write is over, so no read transaction
// stays open (it would hold back checkpoints and hide the other copy's writes).
struct ResetOnExit {
    sqlite3_stmt* stmt;
    ~ResetOnExit() {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

// One integer from the first row of a query.
int queryInt(sqlite3* db, const char* sql, std::int64_t& out) {
    Statement st;
    int rc = st.prepare(db, sql);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(st.get());
    if (rc == SQLITE_ROW) {
        out = sqlite3_column_int64(st.get(), 0);
        return SQLITE_OK;
    }
    return rc == SQLITE_DONE ? SQLITE_ERROR : rc;
}

enum class Verdict { Fresh, Ours, Newer, Damaged, Foreign, Unreadable };

struct Inspection {
    Verdict verdict = Verdict::Unreadable;
    std::string fault;
    int version = 0;
    bool needsStamp = false; // our table, but the header lacks our id or version
    bool needsRecovery = false; // a writer stopped mid-transaction: its journal must be played back first
};

Inspection verdict(Verdict v, std::string fault = {}) {
    Inspection i;
    i.verdict = v;
    i.fault = std::move(fault);
    return i;
}

// Decides what an existing file is, without changing it.
Inspection inspect(sqlite3* db) {
    std::int64_t objects = 0;
    int rc = queryInt(db, "SELECT count(*) FROM sqlite_schema", objects);
    if (rc != SQLITE_OK) {
        if (rc == SQLITE_READONLY_ROLLBACK || rc == SQLITE_READONLY_RECOVERY) {
            Inspection i = verdict(Verdict::Unreadable, "its last write was cut short and could not be rolled back (" + fault(db, rc) + ")");
            i.needsRecovery = true;
            return i;
        }
        if ((rc & 0xff) == SQLITE_NOTADB) return verdict(Verdict::Damaged, "it is not a SQLite database (" + fault(db, rc) + ")");
        if (isDamage(rc)) return verdict(Verdict::Damaged, "it is damaged (" + fault(db, rc) + ")");
        return verdict(Verdict::Unreadable, "reading it failed: " + fault(db, rc));
    }
    std::int64_t app = 0;
    std::int64_t version = 0;
    rc = queryInt(db, "PRAGMA application_id", app);
    if (rc == SQLITE_OK) rc = queryInt(db, "PRAGMA user_version", version);
    if (rc != SQLITE_OK) {
        if (isDamage(rc)) return verdict(Verdict::Damaged, "it is damaged (" + fault(db, rc) + ")");
        return verdict(Verdict::Unreadable, "reading its header failed: " + fault(db, rc));
    }

    if (objects == 0 && app == 0 && version == 0) return verdict(Verdict::Fresh); // an empty file
    if (app != 0 && app != SqliteStore::applicationId) {
        char id[16];
        std::snprintf(id, sizeof id, "0x%08x", static_cast<unsigned>(app));
        return verdict(Verdict::Foreign, std::string("it is not a Baypark save: it belongs to another program (application id ") + id + ")");
    }
    const bool ourId = app == SqliteStore::applicationId;
    if (ourId && version > SqliteStore::schemaVersion) {
        Inspection i = verdict(Verdict::Newer);
        i.version = static_cast<int>(version);
        return i;
    }

    {
        Statement st;
        rc = st.prepare(db, "PRAGMA quick_check(1)");
        if (rc == SQLITE_OK) rc = sqlite3_step(st.get());
        if (rc == SQLITE_ROW) {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
            std::string result = text ? text : "";
            if (result != "ok") {
                // One line: drop SQLite's "*** in database main ***" heading.
                const std::string heading = "*** in database main ***";
                if (result.rfind(heading, 0) == 0) result.erase(0, heading.size());
                for (char& c : result)
                    if (c == '\n') c = ' ';
                while (!result.empty() && result.front() == ' ') result.erase(0, 1);
                return verdict(Verdict::Damaged, "it is damaged (integrity check: " + result + ")");
            }
        } else if (isDamage(rc)) {
            return verdict(Verdict::Damaged, "it is damaged (" + fault(db, rc) + ")");
        } else {
            return verdict(Verdict::Unreadable, "checking it failed: " + fault(db, rc));
        }
    }

    // The shape of our one table: key TEXT primary key, value INTEGER NOT NULL.
    Statement st;
    rc = st.prepare(db, "SELECT name, type, \"notnull\", pk FROM pragma_table_info('record') ORDER BY cid");
    if (rc != SQLITE_OK) return verdict(Verdict::Unreadable, "reading its tables failed: " + fault(db, rc));
    std::vector<std::string> columns;
    bool shapeOk = true;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        const char* name = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
        const char* type = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 1));
        std::string n = name ? name : "";
        std::string t = type ? type : "";
        for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        int notNull = sqlite3_column_int(st.get(), 2);
        int pk = sqlite3_column_int(st.get(), 3);
        std::size_t index = columns.size();
        if (index == 0) shapeOk = shapeOk && n == "key" && t == "TEXT" && pk == 1;
        else if (index == 1) shapeOk = shapeOk && n == "value" && t == "INTEGER" && notNull == 1 && pk == 0;
        else shapeOk = false;
        columns.push_back(n + (t.empty() ? "" : " " + t));
    }
    if (rc != SQLITE_DONE) {
        if (isDamage(rc)) return verdict(Verdict::Damaged, "it is damaged (" + fault(db, rc) + ")");
        return verdict(Verdict::Unreadable, "reading its tables failed: " + fault(db, rc));
    }
    const Verdict wrong = ourId ? Verdict::Damaged : Verdict::Foreign;
    if (columns.empty()) return verdict(wrong, ourId ? "its record table is missing" : "it is not a Baypark save: it has no record table");
    if (columns.size() != 2) shapeOk = false;
    if (!shapeOk) {
        std::string list;
        for (const auto& c : columns) list += (list.empty() ? "" : ", ") + c;
        return verdict(wrong, std::string(ourId ? "" : "it is not a Baypark save: ") + "its record table has the wrong shape (" + list + ")");
    }
    Inspection i = verdict(Verdict::Ours);
    i.version = static_cast<int>(version);
    i.needsStamp = !ourId || version != SqliteStore::schemaVersion;
    return i;
}

// Checked before SQLite sees the file: SQLite would start using (and so
// rewrite) a -shm file lying next to a file that is not a database at all.
std::optional<std::string> headerFault(const fs::path& file) {
    static constexpr char magic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt; // SQLite will report why it cannot open it
    char head[sizeof magic] = {};
    ssize_t got = ::read(fd, head, sizeof head);
    ::close(fd);
    if (got == 0) return std::nullopt; // an empty file is an empty database
    if (got != static_cast<ssize_t>(sizeof head) || std::memcmp(head, magic, sizeof magic) != 0)
        return std::string("it is not a SQLite database (it does not start with the SQLite header)");
    return std::nullopt;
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
    bool writeErrorPosted = false;
    std::function<void()> onWritten;

    std::string where() const { return "save file " + file.string(); }

    void closeDb() {
        readStmt.finalize();
        writeStmt.finalize();
        if (db) sqlite3_close(db);
        db = nullptr;
    }

    ~Impl() {
        closeDb(); // before the lock goes, so nobody writes during our last checkpoint
        if (lockFd >= 0) ::close(lockFd);
    }

    int openDb(int flags) {
        closeDb();
        int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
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
        bool exists = fs::exists(file, ec);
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
            openWritable(found.verdict == Verdict::Fresh || found.needsStamp);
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
        lockFd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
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
        if (fs::exists(file, ec)) {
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

    void openWritable(bool create) {
        std::error_code ec;
        bool existed = fs::exists(file, ec);
        int rc = openDb(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        if (rc != SQLITE_OK) {
            unavailable("opening it for writing failed: " + fault(db, rc));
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
            unavailable("setting its journal mode failed: " + fault(db, rc));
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
                unavailable("creating the record failed: " + why);
                return;
            }
        }
        if (rc != SQLITE_OK) {
            unavailable("setting it up failed: " + fault(db, rc));
            return;
        }
        if (!existed) syncDirectory(directory);
        rc = writeStmt.prepare(db, writeSql);
        if (rc != SQLITE_OK) {
            unavailable("preparing writes failed: " + fault(db, rc));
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
            }
            if (onWritten) engine::guard("save written", onWritten);
            return;
        }
        std::string why = fault(db, rc);
        engine::Log::error(where() + ": writing " + quoted(key) + " = " + std::to_string(value) + " failed: " + why);
        remember(key, value);
        if (!writeErrorPosted) {
            engine::Notices::post("Progress could not be saved to " + file.string() + " (" + why +
                                  "); changes are kept only until the game closes.");
            writeErrorPosted = true;
        }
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
