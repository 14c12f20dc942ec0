#pragma once
// Keeps every line the engine's log is given from the moment it is made
// until it goes, from any thread: what a scenario's expect-log reads. The
// program makes one before the game starts, so a script sees the lines of
// the start too.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace runner {

class LoggedLines {
public:
    LoggedLines();
    ~LoggedLines();
    LoggedLines(const LoggedLines&) = delete;
    LoggedLines& operator=(const LoggedLines&) = delete;

    std::vector<std::string> lines() const;

private:
    struct Kept {
        std::mutex mutex;
        std::vector<std::string> lines;
    };
    std::shared_ptr<Kept> kept_;
    int listener_ = 0;
};

} // namespace runner
