#include "engine/data/OutsideFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <system_error>

namespace engine {
namespace {

std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe (FIFO)";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    return "not a plain file";
}

OutsideFile refused(OutsideFile::Fault fault, std::string why) {
    OutsideFile f;
    f.fault = fault;
    f.why = std::move(why);
    return f;
}

std::string tooLarge(std::uintmax_t size, std::size_t most) {
    if (size == 0) return "holds more than the " + byteCount(most) + " it may";
    return "is " + byteCount(size) + ", more than the " + byteCount(most) + " it may hold";
}

// Closes the descriptor on every way out.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

} // namespace

std::string byteCount(std::uintmax_t bytes) {
    if (bytes < 1024) return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
    char buf[32];
    const double kb = static_cast<double>(bytes) / 1024.0;
    const double mb = kb / 1024.0;
    if (kb < 1024) std::snprintf(buf, sizeof buf, kb < 10 ? "%.1f KB" : "%.0f KB", kb);
    else std::snprintf(buf, sizeof buf, mb < 10 ? "%.1f MB" : "%.0f MB", mb);
    std::string s = buf;
    if (const auto tenth = s.find(".0 "); tenth != std::string::npos) s.erase(tenth, 2);
    return s;
}

OutsideFile OutsideFile::read(const std::filesystem::path& file, std::size_t mostBytes) {
    // Look before opening: a device is never opened at all.
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return refused(Fault::Missing, "is missing");
        return refused(Fault::Unreadable, std::string("cannot be looked at: ") + std::strerror(errno));
    }
    if (!S_ISREG(st.st_mode)) {
        // Through a link, say where it leads: "leads to a character device (/dev/zero)".
        struct stat link {};
        std::error_code ec;
        if (::lstat(file.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
            const auto target = std::filesystem::read_symlink(file, ec);
            return refused(Fault::NotAFile, "is a link to " + kindOf(st.st_mode) + (ec ? "" : " (" + target.string() + ")") +
                                                ", not to a regular file");
        }
        return refused(Fault::NotAFile, "is " + kindOf(st.st_mode) + ", not a regular file");
    }
    if (static_cast<std::uintmax_t>(st.st_size) > mostBytes)
        return refused(Fault::TooLarge, tooLarge(static_cast<std::uintmax_t>(st.st_size), mostBytes));

    // The name may have been swapped since: open without waiting (a named
    // pipe with no writer would block a plain open) and judge what was opened.
    Descriptor d{::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (d.fd < 0) {
        if (errno == ENOENT) return refused(Fault::Missing, "is missing");
        return refused(Fault::Unreadable, std::string("cannot be opened: ") + std::strerror(errno));
    }
    if (::fstat(d.fd, &st) != 0) return refused(Fault::Unreadable, std::string("cannot be looked at: ") + std::strerror(errno));
    if (!S_ISREG(st.st_mode)) return refused(Fault::NotAFile, "is " + kindOf(st.st_mode) + ", not a regular file");
    if (static_cast<std::uintmax_t>(st.st_size) > mostBytes)
        return refused(Fault::TooLarge, tooLarge(static_cast<std::uintmax_t>(st.st_size), mostBytes));

    // Read at most one byte past the limit: a file that grew while we read
    // (or one whose size the system does not tell) is still bounded.
    OutsideFile f;
    f.text.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t got = 0;
    for (;;) {
        if (got == f.text.size()) {
            if (got > mostBytes) return refused(Fault::TooLarge, tooLarge(0, mostBytes));
            f.text.resize(std::min(mostBytes + 1, std::max<std::size_t>(got * 2, 4096)));
        }
        const ssize_t n = ::read(d.fd, f.text.data() + got, f.text.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            return refused(Fault::Unreadable, std::string("cannot be read: ") + std::strerror(errno));
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got > mostBytes) return refused(Fault::TooLarge, tooLarge(0, mostBytes));
    f.text.resize(got);
    return f;
}

} // namespace engine
