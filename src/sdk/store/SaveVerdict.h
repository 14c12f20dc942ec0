#pragma once
// What an existing save file is, decided without changing it: ours, fresh,
// from a newer version, damaged, foreign, or not readable (sdk/store only).

#include <sqlite3.h>

#include <filesystem>
#include <optional>
#include <string>

namespace sdk::store {

enum class Verdict { Fresh, Ours, Newer, Damaged, Foreign, Unreadable };

struct Inspection {
    Verdict verdict = Verdict::Unreadable;
    std::string fault;
    int version = 0;
    bool needsStamp = false; // our table, but the header lacks our id or version
    bool needsRecovery = false; // a writer stopped mid-transaction: its journal must be played back first
};

Inspection verdict(Verdict v, std::string fault = {});

// Looks at the file through `db`, a read-only connection to it.
Inspection inspect(sqlite3* db);

// Checked before SQLite sees the file: a fault when it does not start with
// the SQLite header, or when it is empty with no -wal or -journal beside it
// (a file SQLite starts has one of them until its first checkpoint).
// A symbolic link, a folder, a named pipe or a device is refused by what it
// is, before anything opens it.
std::optional<std::string> headerFault(const std::filesystem::path& file);

// The fault of a save path that is not a regular file ("it is a folder, not
// a file"); nothing when it is one or is not there.
std::optional<std::string> notAFile(const std::filesystem::path& file);

} // namespace sdk::store
