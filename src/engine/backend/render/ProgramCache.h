#pragma once
// Linked GL programs kept on disk between runs (glProgramBinary), so every
// start but the first skips the driver's GLSL compiler. On Mesa that
// compiler builds its built-in functions at the first compile and keeps
// them while the context lives: some 6 MB of the window's memory, and most
// of its shader time. The first start compiles everything missing ahead
// (compileMissing) and then draws in a fresh context that only loads.
//
// One file per program, <folder>/<name>.bin, holding the binary under a key
// of the driver and the program's sources. A file for other sources or
// another driver, or one the driver no longer takes, is quietly built again
// and written over; a damaged one too, with a warning naming the file and
// the fault. Files are written whole and renamed into place, so a second
// copy of the game writing at the same time cannot leave half a file.

#include <GLES3/gl3.h>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::backend {

struct ProgramSource;

class ProgramCache {
public:
    // An empty folder: off (nothing is read or written).
    explicit ProgramCache(std::filesystem::path folder = {});

    // Needs the current GL context. Loads the program stored for `name` and
    // these sources into `program` (made by glCreateProgram); true when the
    // driver linked it.
    bool load(const std::string& name, const char* vertexSource, const char* fragmentSource, GLuint program);
    // Keeps the linked `program` for the next start (it was linked with
    // prepareLink() first).
    void store(const std::string& name, const char* vertexSource, const char* fragmentSource, GLuint program);
    // Call before glLinkProgram on a program that is to be stored.
    void prepareLink(GLuint program);
    // A file for these sources on this driver is there (a damaged one is
    // reported and counts as missing).
    bool holds(const ProgramSource& source);
    // Compiles and stores each of `sources` not held yet; how many compiled.
    int compileMissing(const std::vector<ProgramSource>& sources);

    bool on();
    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path fileFor(const std::string& name) const;
    int loads() const { return loads_; }
    int stores() const { return stores_; }
    // Every program handed to store() was written.
    bool allStored() const { return stores_ == storesAsked_; }

private:
    struct Stored {
        std::string bytes; // the whole file
        std::uint32_t format = 0;
    };
    std::optional<Stored> read(const std::string& name, const char* vertexSource, const char* fragmentSource);
    std::uint64_t key(const std::string& name, const char* vertexSource, const char* fragmentSource) const;

    std::filesystem::path folder_;
    int available_ = -1; // -1 not asked yet; 0 the driver has no binary formats
    bool writeFailed_ = false;
    int loads_ = 0, stores_ = 0, storesAsked_ = 0;
};

} // namespace engine::backend
