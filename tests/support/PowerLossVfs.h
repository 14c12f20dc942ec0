#pragma once
// An SQLite VFS for tests that stands between SQLite and the disk and plays
// the disk of a machine that can lose power or fill up. While it is alive it
// is the default VFS, so every connection (the store's own included) goes
// through it.
//
// It counts the writes and syncs. Every write goes to the real file at once,
// and is remembered as "not yet synced" until the file's next sync; a sync
// copies the file's synced image forward (without a real fsync: the image
// is the disk here). cutPowerAt(n) cuts the power at the n-th write:
//   DropUnsynced  every file goes back to its last synced image, as on a disk
//                 that wrote nothing it was not made to;
//   TearLast      every earlier write stays, and only the first part of the
//                 n-th reaches the disk (a whole number of 512-byte sectors,
//                 half the write), as SQLite's own crash tests do.
// From the cut on, every write, sync, truncation and deletion fails, as on a
// machine that is off; restoreDisk() then puts the files as the disk holds
// them, for the next start to open.
//
// setDiskFull(true) makes every write that would grow a file fail with
// SQLITE_FULL, as on a full disk, until it is set back; setDiskFullAfter(n)
// lets n more such writes through first. setReadOnly(true)
// opens every file read-only and refuses to create any, as a folder and
// files the game may not write.

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace testsupport {

class PowerLossVfs {
public:
    enum class Cut { DropUnsynced, TearLast };

    PowerLossVfs() {
        if (active_) throw std::logic_error("one PowerLossVfs at a time");
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.iVersion = 2;
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.zName = "baypark-powerloss";
        vfs_.pAppData = this;
        vfs_.xOpen = &PowerLossVfs::open;
        vfs_.xDelete = &PowerLossVfs::remove;
        active_ = this;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~PowerLossVfs() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(real_, 1);
        active_ = nullptr;
    }
    PowerLossVfs(const PowerLossVfs&) = delete;
    PowerLossVfs& operator=(const PowerLossVfs&) = delete;

    int writes() const { return writes_; }
    int syncs() const { return syncs_; }
    // Cuts the power at the n-th write counted from now (1 = the next one).
    void cutPowerAt(int n, Cut how) {
        cutAt_ = writes_ + n;
        cut_ = how;
    }
    bool powerCut() const { return dead_; }
    void setDiskFull(bool full) { full_ = full; }
    // The disk takes `n` more writes that grow a file, then is full.
    void setDiskFullAfter(int n) { roomLeft_ = n; }
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }

    // After a cut: every file as the disk holds it. The machine is on again.
    void restoreDisk() {
        if (cut_ == Cut::DropUnsynced && dead_) {
            for (const auto& [path, state] : files_) {
                std::ofstream out(path, std::ios::binary | std::ios::trunc);
                out.write(state.synced.data(), static_cast<std::streamsize>(state.synced.size()));
            }
        }
        dead_ = false;
        cutAt_ = 0;
        for (auto& [path, state] : files_) state.pending.clear();
    }

private:
    struct Write {
        std::int64_t offset;
        std::string bytes;
    };
    struct Truncate {
        std::int64_t size;
    };
    struct FileState {
        std::string synced;                              // what the disk holds for sure
        std::vector<std::variant<Write, Truncate>> pending; // since the last sync, in order
    };
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
        std::string path; // empty for SQLite's nameless temporary files
    };

    static PowerLossVfs& self() { return *active_; }
    static sqlite3_file* realOf(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    static std::string readAll(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    static int open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        PowerLossVfs& me = *static_cast<PowerLossVfs*>(vfs->pAppData);
        auto* f = reinterpret_cast<File*>(file);
        new (f) File{};
        f->real = reinterpret_cast<sqlite3_file*>(f + 1);
        f->base.pMethods = nullptr;
        if (me.dead_ && (flags & SQLITE_OPEN_CREATE)) return SQLITE_CANTOPEN;
        if (me.readOnly_ && (flags & SQLITE_OPEN_READWRITE)) {
            std::error_code ec;
            if (!name || !std::filesystem::exists(name, ec)) return SQLITE_CANTOPEN;
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        }
        const int rc = me.real_->xOpen(me.real_, name, f->real, flags, outFlags);
        if (rc != SQLITE_OK) {
            f->~File();
            return rc;
        }
        if (name) {
            f->path = name;
            // A file first seen now holds what it held before: that is on the disk.
            if (!me.files_.count(f->path)) me.files_[f->path].synced = readAll(f->path);
        }
        f->base.pMethods = &methods();
        return SQLITE_OK;
    }

    static int remove(sqlite3_vfs* vfs, const char* name, int syncDir) {
        PowerLossVfs& me = *static_cast<PowerLossVfs*>(vfs->pAppData);
        if (me.dead_) return SQLITE_IOERR_DELETE;
        if (me.readOnly_) return SQLITE_IOERR_DELETE;
        me.files_.erase(name);
        return me.real_->xDelete(me.real_, name, syncDir);
    }

    static int close(sqlite3_file* file) {
        auto* f = reinterpret_cast<File*>(file);
        const int rc = f->real->pMethods ? f->real->pMethods->xClose(f->real) : SQLITE_OK;
        f->~File();
        return rc;
    }
    static int read(sqlite3_file* f, void* buf, int amount, sqlite3_int64 offset) {
        return realOf(f)->pMethods->xRead(realOf(f), buf, amount, offset);
    }
    static int write(sqlite3_file* file, const void* buf, int amount, sqlite3_int64 offset) {
        auto* f = reinterpret_cast<File*>(file);
        PowerLossVfs& me = self();
        if (me.dead_) return SQLITE_IOERR_WRITE;
        if (me.readOnly_) return SQLITE_READONLY;
        if (me.full_ || me.roomLeft_ >= 0) {
            sqlite3_int64 size = 0;
            f->real->pMethods->xFileSize(f->real, &size);
            if (offset + amount > size) {
                if (me.full_ || me.roomLeft_ == 0) return SQLITE_FULL;
                --me.roomLeft_;
            }
        }
        if (++me.writes_ == me.cutAt_) {
            me.dead_ = true;
            if (me.cut_ == Cut::TearLast) {
                const int part = (amount / 2) / 512 * 512;
                if (part > 0) f->real->pMethods->xWrite(f->real, buf, part, offset);
            }
            return SQLITE_IOERR_WRITE;
        }
        const int rc = f->real->pMethods->xWrite(f->real, buf, amount, offset);
        if (rc == SQLITE_OK && !f->path.empty())
            me.files_[f->path].pending.emplace_back(Write{offset, std::string(static_cast<const char*>(buf), static_cast<std::size_t>(amount))});
        return rc;
    }
    static int truncate(sqlite3_file* file, sqlite3_int64 size) {
        auto* f = reinterpret_cast<File*>(file);
        PowerLossVfs& me = self();
        if (me.dead_) return SQLITE_IOERR_TRUNCATE;
        const int rc = f->real->pMethods->xTruncate(f->real, size);
        if (rc == SQLITE_OK && !f->path.empty()) me.files_[f->path].pending.emplace_back(Truncate{size});
        return rc;
    }
    static int sync(sqlite3_file* file, int) {
        auto* f = reinterpret_cast<File*>(file);
        PowerLossVfs& me = self();
        if (me.dead_) return SQLITE_IOERR_FSYNC;
        ++me.syncs_;
        if (f->path.empty()) return SQLITE_OK;
        FileState& state = me.files_[f->path];
        for (const auto& op : state.pending) {
            if (const auto* w = std::get_if<Write>(&op)) {
                const auto end = static_cast<std::size_t>(w->offset) + w->bytes.size();
                if (state.synced.size() < end) state.synced.resize(end, '\0');
                std::memcpy(state.synced.data() + w->offset, w->bytes.data(), w->bytes.size());
            } else {
                state.synced.resize(static_cast<std::size_t>(std::get<Truncate>(op).size), '\0');
            }
        }
        state.pending.clear();
        return SQLITE_OK;
    }
    static int fileSize(sqlite3_file* f, sqlite3_int64* size) { return realOf(f)->pMethods->xFileSize(realOf(f), size); }
    static int lock(sqlite3_file* f, int level) { return realOf(f)->pMethods->xLock(realOf(f), level); }
    static int unlock(sqlite3_file* f, int level) { return realOf(f)->pMethods->xUnlock(realOf(f), level); }
    static int checkReserved(sqlite3_file* f, int* out) { return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out); }
    static int control(sqlite3_file* f, int op, void* arg) { return realOf(f)->pMethods->xFileControl(realOf(f), op, arg); }
    static int sectorSize(sqlite3_file* f) { return realOf(f)->pMethods->xSectorSize(realOf(f)); }
    static int characteristics(sqlite3_file* f) { return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f)); }
    static int shmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
        return realOf(f)->pMethods->xShmMap(realOf(f), page, size, extend, out);
    }
    static int shmLock(sqlite3_file* f, int offset, int n, int flags) { return realOf(f)->pMethods->xShmLock(realOf(f), offset, n, flags); }
    static void shmBarrier(sqlite3_file* f) { realOf(f)->pMethods->xShmBarrier(realOf(f)); }
    static int shmUnmap(sqlite3_file* f, int deleteFlag) { return realOf(f)->pMethods->xShmUnmap(realOf(f), deleteFlag); }

    static const sqlite3_io_methods& methods() {
        static const sqlite3_io_methods m = {
            2, &close, &read, &write, &truncate, &sync, &fileSize, &lock, &unlock, &checkReserved, &control,
            &sectorSize, &characteristics, &shmMap, &shmLock, &shmBarrier, &shmUnmap, nullptr, nullptr,
        };
        return m;
    }

    static inline PowerLossVfs* active_ = nullptr;
    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
    std::map<std::string, FileState> files_;
    int writes_ = 0;
    int syncs_ = 0;
    int cutAt_ = 0;
    Cut cut_ = Cut::DropUnsynced;
    bool dead_ = false;
    bool full_ = false;
    int roomLeft_ = -1; // growing writes until the disk is full; -1: no limit
    bool readOnly_ = false;
};

} // namespace testsupport
