/*
 * Starts an X server as a child process and sends it input by running a command-line tool through
 * the shell. The constructor tries display numbers until a lock file carries its own child's
 * process id, and sets the server and the name together at that moment; otherwise both stay empty.
 * The name is what ties later commands to that server, so a caller checks that it is set before
 * sending input or looking for a window. Window search is polling on top of the same command
 * runner.
 */
#include "support/XvfbDisplay.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace testsupport {
namespace {

std::string onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    // The <= lets an empty last entry count: for "/bin:" the second pass starts at 5, the string's
    // size, and yields "", which is searched as ".", the current folder.
    for (std::size_t start = 0; start <= dirs.size();) {
        const std::size_t end = dirs.find(':', start);
        const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const std::string candidate = (dir.empty() ? "." : dir) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return {};
}

// The process id written in an X server's lock file, or -1.
pid_t lockOwner(const std::string& lock) {
    std::ifstream in(lock);
    long pid = -1;
    in >> pid;
    // A failed parse stores 0 in pid, so the stream's state decides and not the value.
    return in ? static_cast<pid_t>(pid) : -1;
}

// Wraps an argument for the shell. A single quote can't stand inside single quotes, so it closes
// them, adds an escaped one and opens them again: a'b becomes 'a'\''b'.
std::string quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

} // namespace

bool XvfbDisplay::available() { return serverAvailable() && !onPath("xdotool").empty(); }
bool XvfbDisplay::serverAvailable() { return !onPath("Xvfb").empty(); }

XvfbDisplay::XvfbDisplay(int first, const std::string& named) {
    const std::string xvfb = onPath("Xvfb");
    if (xvfb.empty()) return;
    // ":95" gives 95 and a loop of one pass; an empty name gives -1, which selects the range from
    // first to 99.
    const int only = named.size() > 1 ? std::atoi(named.c_str() + 1) : -1;
    for (int n = only >= 0 ? only : first; n <= (only >= 0 ? only : 99); ++n) {
        const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
        if (access(lock.c_str(), F_OK) == 0) continue; // someone else's
        const std::string display = ":" + std::to_string(n);
        // -noreset: without it the server resets (and the pointer with it)
        // whenever its last client leaves.
        auto server = std::make_unique<ChildProcess>(
            std::vector<std::string>{xvfb, display, "-screen", "0", "1280x720x24", "-noreset", "-nolisten", "tcp"},
            std::vector<std::pair<std::string, std::string>>{});
        // Ours once the lock names our server: tests run in parallel and two
        // may have tried the same number at once.
        for (int i = 0; i < 100 && server->running(); ++i) {
            if (lockOwner(lock) == server->pid()) {
                server_ = std::move(server);
                name_ = display;
                return;
            }
            // A hundred waits of 50 ms give a server about 5 s before the next number is tried;
            // one that exits ends the wait sooner.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
}

XvfbDisplay::~XvfbDisplay() {
    if (server_) server_->terminate(std::chrono::seconds(5));
}

std::string XvfbDisplay::xdotool(const std::vector<std::string>& args, int* exitCode) const {
    std::string command = "DISPLAY=" + name_ + " xdotool";
    for (const auto& a : args) command += " " + quote(a);
    command += " 2>/dev/null";
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        std::array<char, 256> buf;
        while (fgets(buf.data(), buf.size(), p)) out += buf.data();
        const int status = pclose(p);
        // -1 stands for a shell that did not exit normally. When popen fails, exitCode is left as
        // the caller set it.
        if (exitCode) *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return out;
}

std::string XvfbDisplay::findWindow(const std::string& title, double seconds) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    do {
        // The search runs before the deadline is looked at, so even 0 seconds gives one try.
        std::string ids = xdotool({"search", "--name", "^" + title + "$"});
        if (const auto nl = ids.find('\n'); nl != std::string::npos) ids.resize(nl);
        if (!ids.empty()) return ids;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (std::chrono::steady_clock::now() < deadline);
    return {};
}

} // namespace testsupport
