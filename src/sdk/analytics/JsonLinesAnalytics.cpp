#include "sdk/analytics/JsonLinesAnalytics.h"

#include "engine/core/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>

namespace sdk {
namespace {
std::string utcNow() {
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

// Writes all of `bytes`; false on a failure.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// A run that stopped in the middle of a line (power loss, a kill) leaves a
// last line without its newline; the next event would be glued onto it. A
// whole JSON object only lacking the newline gets it; a fragment is cut off.
void repairTornTail(int fd, const std::filesystem::path& file, std::uintmax_t size) {
    if (size == 0) return;
    // The tail after the last newline; lines are short, so look at the last 64 KB.
    const std::uintmax_t window = std::min<std::uintmax_t>(size, 65536);
    std::string tail(static_cast<std::size_t>(window), '\0');
    std::size_t got = 0;
    while (got < tail.size()) {
        const ssize_t n = ::pread(fd, tail.data() + got, tail.size() - got, static_cast<off_t>(size - window + got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        got += static_cast<std::size_t>(n);
    }
    if (tail.back() == '\n') return;
    const auto newline = tail.rfind('\n');
    if (newline == std::string::npos && window < size) return; // one huge line: not ours, left alone
    const std::string last = newline == std::string::npos ? tail : tail.substr(newline + 1);
    if (nlohmann::json::accept(last)) {
        if (writeAll(fd, "\n"))
            engine::Log::warning("analytics: " + file.string() + ": the last line had no newline; finished it");
        return;
    }
    if (::ftruncate(fd, static_cast<off_t>(size - last.size())) != 0)
        engine::Log::warning("analytics: " + file.string() + ": cannot cut off a torn last line: " + std::strerror(errno));
    else
        engine::Log::warning("analytics: " + file.string() + ": cut off a torn last line of " + std::to_string(last.size()) +
                             " bytes");
}

} // namespace

JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path file) : path_(std::move(file)) {
    std::error_code ec;
    std::filesystem::create_directories(path_.parent_path(), ec);
    // Like the save beside it: never through a link (it would write
    // wherever the link leads), never waiting on a named pipe, and only
    // into a regular file.
    const int fd = ::open(path_.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) {
        problem_ = errno == ELOOP ? "it is a symbolic link, which is never followed" : std::strerror(errno);
        return;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        problem_ = S_ISFIFO(st.st_mode) ? "it is a named pipe (FIFO), not a file" : "it is not a regular file";
        return;
    }
    fd_ = fd;
    repairTornTail(fd_, path_, static_cast<std::uintmax_t>(st.st_size));
}

JsonLinesAnalytics::~JsonLinesAnalytics() {
    if (fd_ >= 0) ::close(fd_);
}

void JsonLinesAnalytics::logEvent(std::string_view name) {
    if (fd_ < 0) {
        if (!warned_)
            engine::Log::warning("analytics: cannot write " + path_.string() + (problem_.empty() ? "" : " (" + problem_ + ")") +
                                 "; events are dropped");
        warned_ = true;
        return;
    }
    const nlohmann::json line = {{"event", std::string(name)}, {"time", utcNow()}};
    if (!writeAll(fd_, line.dump() + '\n') && !warned_) {
        engine::Log::warning("analytics: writing " + path_.string() + " failed: " + std::strerror(errno) +
                             "; events that cannot be written are dropped");
        warned_ = true;
    }
}

} // namespace sdk
