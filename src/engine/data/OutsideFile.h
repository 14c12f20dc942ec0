#pragma once
// The one way the game reads a whole file it did not make itself (settings,
// level files, car tunings, the car catalog, scenario scripts). Only a
// regular file is read: a folder, a named pipe, a socket or a device is
// refused without waiting on it or reading from it. A symbolic link is
// followed, and what it leads to must be a regular file. The caller names
// the most bytes it takes; a larger file is refused before any of it is
// parsed.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

struct OutsideFile {
    enum class Fault { None, Missing, NotAFile, TooLarge, Unreadable };

    Fault fault = Fault::None;
    std::string text; // the whole file, when read
    // What is wrong, to follow the file's name: "is a named pipe (FIFO), not
    // a regular file", "is 2.5 MB, more than the 1 MB it may hold"... Empty
    // when the file was read.
    std::string why;

    bool ok() const { return fault == Fault::None; }
    bool missing() const { return fault == Fault::Missing; }

    static OutsideFile read(const std::filesystem::path& file, std::size_t mostBytes);
};

// "600 bytes", "256 KB", "2.5 MB".
std::string byteCount(std::uintmax_t bytes);

} // namespace engine
