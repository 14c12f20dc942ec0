#pragma once
// A program started for a test, its stdout read line by line with a
// deadline, its stderr collected, ended by signal and waited for.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace testsupport {

class ChildProcess {
public:
    // Starts `argv` with `env` added to this process's environment.
    ChildProcess(const std::vector<std::string>& argv, const std::vector<std::pair<std::string, std::string>>& env);
    ~ChildProcess(); // ends it (SIGKILL) if still running
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    bool running();
    pid_t pid() const { return pid_; }
    // The next stdout line that satisfies `match`, or nothing at the deadline
    // or when the program ends. Lines read on the way are kept in lines().
    std::optional<std::string> waitForLine(const std::function<bool(const std::string&)>& match,
                                           std::chrono::milliseconds timeout);
    const std::vector<std::string>& lines() const { return lines_; }
    // All of stderr read so far (reads what is waiting first).
    const std::string& errors();
    // SIGTERM, then waits; the exit code, or -1 when it had to be killed or
    // died of a signal.
    int terminate(std::chrono::milliseconds timeout);
    // Waits for it to end by itself; the exit code or -1.
    int wait(std::chrono::milliseconds timeout);

private:
    void pump(int timeoutMs);
    int reap(std::chrono::milliseconds timeout);

    pid_t pid_ = -1;
    int out_ = -1, err_ = -1;
    std::string pendingOut_, errors_;
    std::vector<std::string> lines_;
    std::size_t scanned_ = 0;
    bool exited_ = false;
    int status_ = 0;
};

} // namespace testsupport
