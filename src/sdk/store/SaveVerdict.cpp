/*
 * Decides what an existing save file is, so that the store can choose between using it, only
 * reading it, moving it aside or leaving it alone. The path and the first bytes are judged first,
 * without SQLite; a file that passes is then questioned through a read-only connection. That
 * second look goes from the cheapest and most general question to the most specific, and the first
 * answer that settles the matter is returned. Each refusal carries a sentence fragment that the
 * store builds into its log lines and player notices.
 */
#include "sdk/store/SaveVerdict.h"

#include "sdk/store/SqliteStore.h"
#include "sdk/store/SqliteSupport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <vector>

namespace sdk::store {
namespace fs = std::filesystem;

Inspection verdict(Verdict v, std::string fault) {
    Inspection i;
    i.verdict = v;
    i.fault = std::move(fault);
    return i;
}

// Decides what an existing file is, without changing it.
Inspection inspect(sqlite3* db) {
    // Opening a connection does not yet read the file, so this count is the first query to touch
    // its contents, and a bad header or an unfinished write shows up here.
    std::int64_t objects = 0;
    int rc = queryInt(db, "SELECT count(*) FROM sqlite_schema", objects);
    if (rc != SQLITE_OK) {
        // These are extended result codes, which the store switches on when it opens the
        // connection. A read-only connection cannot play a journal back, so the flag asks the
        // caller to reopen for writing and inspect again.
        if (rc == SQLITE_READONLY_ROLLBACK || rc == SQLITE_READONLY_RECOVERY) {
            Inspection i = verdict(Verdict::Unreadable, "its last write was cut short and could not be rolled back (" + fault(db, rc) + ")");
            i.needsRecovery = true;
            return i;
        }
        // The low byte of an extended code is its primary code.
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

    // All three must be zero. A file with our id but no tables goes on and ends as damaged,
    // because its record table is missing.
    if (objects == 0 && app == 0 && version == 0) return verdict(Verdict::Fresh); // an empty file
    // An id of 0 passes: such a file is judged by its table below and can still be ours, needing
    // only a stamp.
    if (app != 0 && app != SqliteStore::applicationId) {
        char id[16];
        std::snprintf(id, sizeof id, "0x%08x", static_cast<unsigned>(app));
        return verdict(Verdict::Foreign, std::string("it is not a Baypark save: it belongs to another program (application id ") + id + ")");
    }
    const bool ourId = app == SqliteStore::applicationId;
    // Comes before the table check because a later format may have another shape, which would
    // otherwise be called damaged and moved aside.
    if (ourId && version > SqliteStore::schemaVersion) {
        Inspection i = verdict(Verdict::Newer);
        i.version = static_cast<int>(version);
        return i;
    }

    {
        Statement st;
        // Stops at the first problem found; a sound file gives the single row "ok".
        rc = st.prepare(db, "PRAGMA quick_check(1)");
        if (rc == SQLITE_OK) rc = sqlite3_step(st.get());
        if (rc == SQLITE_ROW) {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
            std::string result = text ? text : "";
            if (result != "ok") {
                // One line: drop SQLite's "*** in database main ***" heading.
                const std::string heading = "*** in database main ***";
                // For example, the heading, a line break and "Page 3: x" become "Page 3: x": the
                // break turns into a space, and leading spaces are then dropped.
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
    // A missing table gives no rows rather than an error, which the empty-columns test below
    // relies on. The order by cid makes the row index the column's position.
    rc = st.prepare(db, "SELECT name, type, \"notnull\", pk FROM pragma_table_info('record') ORDER BY cid");
    if (rc != SQLITE_OK) return verdict(Verdict::Unreadable, "reading its tables failed: " + fault(db, rc));
    std::vector<std::string> columns;
    bool shapeOk = true;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        const char* name = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
        const char* type = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 1));
        std::string n = name ? name : "";
        std::string t = type ? type : "";
        // SQL type names ignore case, so "integer" counts as INTEGER; the column names must match
        // exactly.
        for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        int notNull = sqlite3_column_int(st.get(), 2);
        int pk = sqlite3_column_int(st.get(), 3);
        std::size_t index = columns.size();
        // pk is the column's place in the primary key counted from 1, or 0 outside it, so a key
        // made of both columns fails at the second.
        if (index == 0) shapeOk = shapeOk && n == "key" && t == "TEXT" && pk == 1;
        else if (index == 1) shapeOk = shapeOk && n == "value" && t == "INTEGER" && notNull == 1 && pk == 0;
        else shapeOk = false;
        columns.push_back(n + (t.empty() ? "" : " " + t));
    }
    // The loop also ends on an error, with perhaps only some columns collected, so this has to be
    // ruled out before the list is judged.
    if (rc != SQLITE_DONE) {
        if (isDamage(rc)) return verdict(Verdict::Damaged, "it is damaged (" + fault(db, rc) + ")");
        return verdict(Verdict::Unreadable, "reading its tables failed: " + fault(db, rc));
    }
    // The same wrong table means damage in a file bearing our id, and somebody else's database in
    // one without it.
    const Verdict wrong = ourId ? Verdict::Damaged : Verdict::Foreign;
    if (columns.empty()) return verdict(wrong, ourId ? "its record table is missing" : "it is not a Baypark save: it has no record table");
    // Catches a table with only the key column, which the loop lets through.
    if (columns.size() != 2) shapeOk = false;
    if (!shapeOk) {
        std::string list;
        for (const auto& c : columns) list += (list.empty() ? "" : ", ") + c;
        return verdict(wrong, std::string(ourId ? "" : "it is not a Baypark save: ") + "its record table has the wrong shape (" + list + ")");
    }
    Inspection i = verdict(Verdict::Ours);
    i.version = static_cast<int>(version);
    // The store answers this by running its create statements again, which keep an existing table
    // and set the id and version.
    i.needsStamp = !ourId || version != SqliteStore::schemaVersion;
    return i;
}

std::optional<std::string> notAFile(const fs::path& file) {
    struct stat st {};
    // lstat looks at a link itself, not its target. A path that cannot be examined gives no fault
    // either, so an empty answer does not prove the file is there.
    if (::lstat(file.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return std::nullopt;
    if (S_ISLNK(st.st_mode)) {
        std::error_code ec;
        const fs::path target = fs::read_symlink(file, ec);
        return "it is a symbolic link" + (ec ? std::string() : " to " + target.string()) +
               ", which the save never follows: its own file must be in the save folder";
    }
    if (S_ISDIR(st.st_mode)) return std::string("it is a folder, not a file");
    if (S_ISFIFO(st.st_mode)) return std::string("it is a named pipe (FIFO), not a file");
    if (S_ISSOCK(st.st_mode)) return std::string("it is a socket, not a file");
    return std::string("it is a device, not a file");
}

// Checked before SQLite sees the file: SQLite would start using (and so
// rewrite) a -shm file lying next to a file that is not a database at all.
std::optional<std::string> headerFault(const fs::path& file) {
    static constexpr char magic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    if (auto kind = notAFile(file)) return kind;
    // Not through a link, and without waiting on a named pipe swapped in since.
    int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::nullopt; // SQLite will report why it cannot open it
    struct stat st {};
    // Examines the file actually opened, since the path may have changed after the first look; the
    // path is then asked again only to name what is there.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return notAFile(file).value_or("it is not a regular file");
    }
    char head[sizeof magic] = {};
    ssize_t got = ::read(fd, head, sizeof head);
    ::close(fd);
    if (got == 0) {
        // SQLite keeps a new file empty until its first checkpoint, with the
        // record in the -wal beside it. An empty file alone holds nothing of
        // ours: it is set aside like any other file that is not a save.
        // A -journal beside it is the same start cut short before the WAL
        // was switched on.
        std::error_code ec;
        if (fs::exists(file.string() + "-wal", ec) || fs::exists(file.string() + "-journal", ec)) return std::nullopt;
        return std::string("it is empty (0 bytes) and holds no record");
    }
    // A file shorter than 16 bytes is refused on its length, before the comparison.
    if (got != static_cast<ssize_t>(sizeof head) || std::memcmp(head, magic, sizeof magic) != 0)
        return std::string("it is not a SQLite database (it does not start with the SQLite header)");
    return std::nullopt;
}

} // namespace sdk::store
