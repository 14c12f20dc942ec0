/*
 * Gives tests two views of a run: what the engine reported, through log lines and notices, and
 * what a file on disk holds, through whole-file reads and writes or SQL. The log is captured only
 * while a recorder lives, whereas notices are read from the engine's own list at each call. SQL
 * errors surface as exceptions carrying the statement, so a broken query fails the test instead of
 * passing as a result.
 */
#pragma once
// Helpers for the save-file tests: a log recorder and direct SQLite access to look at (or tamper with) the file.

#include "engine/core/Log.h"
#include "engine/core/Notices.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace storetest {

namespace fs = std::filesystem;

using testsupport::ScopedEnv;
using testsupport::TempDir;

// Records log lines while alive; restores the default sink after.
class LogRecorder {
public:
    LogRecorder() {
        // The sink holds a pointer to this object, so the recorder must stay at one address until
        // its destructor replaces the sink.
        engine::Log::setSink([this](engine::LogLevel level, std::string_view line) {
            lines.emplace_back(line);
            levels.push_back(level);
        });
    }
    ~LogRecorder() { engine::Log::setSink({}); }
    // Counts lines, not occurrences: a line holding the part twice adds 1.
    int count(const std::string& part) const {
        int n = 0;
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) ++n;
        return n;
    }
    std::vector<std::string> lines;
    // Grows in step with lines, so levels[i] belongs to lines[i].
    std::vector<engine::LogLevel> levels;
};

inline int noticesContaining(const std::string& part) {
    int n = 0;
    for (const auto& t : engine::Notices::all())
        if (t.find(part) != std::string::npos) ++n;
    return n;
}

inline std::string allNotices() {
    std::string s;
    for (const auto& t : engine::Notices::all()) s += t + "\n";
    return s;
}

// Binary mode keeps the bytes exact, and old content is dropped.
inline void writeFile(const fs::path& p, const std::string& content) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << content;
}

// A file that can't be opened reads as an empty string, just like an empty file.
inline std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A raw SQLite connection for setting a file up or looking at it.
class RawDb {
public:
    explicit RawDb(const fs::path& file) {
        if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) throw std::runtime_error("cannot open " + file.string());
    }
    ~RawDb() { sqlite3_close(db_); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    void exec(const std::string& sql) {
        char* err = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
            std::string msg = err ? err : "?";
            // SQLite allocated the message, so it is copied first and freed before the throw.
            sqlite3_free(err);
            throw std::runtime_error(sql + ": " + msg);
        }
    }
    long long queryInt(const std::string& sql) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
            throw std::runtime_error(sql + ": " + sqlite3_errmsg(db_));
        // Stays -1 when no row comes back; a NULL value reads as 0.
        long long v = -1;
        if (sqlite3_step(st) == SQLITE_ROW) v = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        return v;
    }
    std::string queryText(const std::string& sql) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
            throw std::runtime_error(sql + ": " + sqlite3_errmsg(db_));
        // No row and NULL both give an empty string.
        std::string v;
        if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
            v = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        return v;
    }

private:
    sqlite3* db_ = nullptr;
};

} // namespace storetest
