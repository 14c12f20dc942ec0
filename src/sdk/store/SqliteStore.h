#pragma once
// The player record kept in one SQLite file, save.db, in the save folder.
//
// Every write is durable when it returns. A damaged, foreign or empty file
// is set aside under a dated name and a fresh record is started; a file from
// a newer version, one that another copy of the game holds, or one that can
// be read but not written, is only read. When writes fail during play (a
// full disk) the changes are kept in memory, the failure is reported once,
// and they are saved by the first write that works again.
// Whatever goes wrong stays inside: the player sees a notice, the console
// gets the file, the place and the fault, and nothing is thrown.
//
// Main thread only, like every caller of the record.

#include "platform/KeyValueStore.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

namespace sdk {

class SqliteStore final : public platform::KeyValueStore {
public:
    enum class Status {
        Writable,     // our file, this copy holds the lock: reads and writes
        NewerVersion, // written by a newer Baypark: reads only
        InUse,        // another copy of the game holds the lock: reads only
        ReadOnly,     // can be read but not written (read-only folder or file, full disk): reads only
        Unavailable,  // could not be opened or created: nothing reaches a file
    };

    // Bumped whenever the file's layout changes; files above it are read-only.
    static constexpr int schemaVersion = 1;
    // PRAGMA application_id of every save file: "BayP".
    static constexpr std::int32_t applicationId = 0x42617950;
    static constexpr std::string_view fileName = "save.db";

    // Opens <directory>/save.db, creating the folders and the file as needed.
    explicit SqliteStore(const std::filesystem::path& directory);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    // The save folder when no --save flag is given: $BAYPARK_SAVE_DIR, else
    // $XDG_DATA_HOME/baypark, else $HOME/.local/share/baypark.
    static std::filesystem::path defaultDirectory();

    std::int32_t readInt(std::string_view key) const override;
    // When the file cannot take the write (read-only, or the write failed) the
    // value is kept in memory, so the rest of this run still sees it.
    void writeInt(std::string_view key, std::int32_t value) override;

    // Called after each write that reached the file (the web build copies
    // the file out to IndexedDB then). Failures inside it are logged, never
    // thrown to the writer.
    void setOnWritten(std::function<void()> onWritten);

    Status status() const;
    bool writable() const { return status() == Status::Writable; }
    // <directory>/save.db.
    const std::filesystem::path& path() const;
    // Where a damaged or foreign file was moved when this store opened; empty if none.
    const std::filesystem::path& setAsidePath() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace sdk
