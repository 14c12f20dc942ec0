/*
 * Runs a program as a child process, with its stdout and stderr arriving through two pipes. The
 * parent has no reader thread: output moves only when a call reaches pump(), which splits stdout
 * into lines and gathers stderr as raw text. The first waitpid() that succeeds reaps the child,
 * and exited_ records this so that later calls neither wait for nor signal that pid again.
 */
#include "support/ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace testsupport {

ChildProcess::ChildProcess(const std::vector<std::string>& argv,
                           const std::vector<std::pair<std::string, std::string>>& env) {
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
        // It goes with the test, even a test that dies (no stray Xvfb).
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        close(out[0]);
        close(err[0]);
        close(out[1]);
        close(err[1]);
        for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        // Reached only when execv fails. _exit skips the exit handlers and stdio buffers copied
        // from the test process, and the parent sees exit code 127.
        _exit(127);
    }
    // A pipe reports hang-up only once every write end is closed, so the parent gives up its
    // copies.
    close(out[1]);
    close(err[1]);
    out_ = out[0];
    err_ = err[0];
    // pump() reads until nothing is left, which would block on a quiet but living child without
    // O_NONBLOCK.
    fcntl(out_, F_SETFL, O_NONBLOCK);
    fcntl(err_, F_SETFL, O_NONBLOCK);
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0 && !exited_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
    if (err_ >= 0) close(err_);
}

bool ChildProcess::running() {
    if (pid_ <= 0 || exited_) return false;
    if (waitpid(pid_, &status_, WNOHANG) == pid_) exited_ = true;
    return !exited_;
}

void ChildProcess::pump(int timeoutMs) {
    pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
    if (poll(fds, 2, timeoutMs) <= 0) return;
    char buf[4096];
    for (int i = 0; i < 2; ++i) {
        if (!(fds[i].revents & (POLLIN | POLLHUP))) continue;
        for (ssize_t n; (n = read(fds[i].fd, buf, sizeof buf)) > 0;) (i == 0 ? pendingOut_ : errors_).append(buf, static_cast<std::size_t>(n));
    }
    // Only finished lines move on: "a\nb" yields "a", while "b" stays pending until its newline
    // arrives.
    for (std::size_t nl; (nl = pendingOut_.find('\n')) != std::string::npos;) {
        lines_.push_back(pendingOut_.substr(0, nl));
        pendingOut_.erase(0, nl + 1);
    }
}

std::optional<std::string> ChildProcess::waitForLine(const std::function<bool(const std::string&)>& match,
                                                     std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        for (; scanned_ < lines_.size(); ++scanned_)
            if (match(lines_[scanned_])) return lines_[scanned_++];
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return std::nullopt;
        if (!exited_ && waitpid(pid_, &status_, WNOHANG) == pid_) exited_ = true;
        // Waits at most 100 ms at a time, so an exit is noticed well before a long deadline.
        pump(exited_ ? 0 : static_cast<int>(std::min<long>(left.count(), 100)));
        if (exited_ && scanned_ >= lines_.size()) {
            pump(0);
            if (scanned_ >= lines_.size()) return std::nullopt;
        }
    }
}

const std::string& ChildProcess::errors() {
    pump(0);
    return errors_;
}

int ChildProcess::reap(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!exited_) {
        if (waitpid(pid_, &status_, WNOHANG) == pid_) {
            exited_ = true;
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) return -2;
        // Draining while waiting matters: a child blocked on a full pipe would never exit.
        pump(20);
    }
    pump(0);
    // exit(3) gives 3, death by a signal gives -1.
    return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
}

int ChildProcess::wait(std::chrono::milliseconds timeout) {
    const int code = reap(timeout);
    // -2 means the deadline passed with the child not yet reaped, so it is killed and reaped here.
    if (code == -2) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status_, 0);
        exited_ = true;
        return -1;
    }
    return code;
}

int ChildProcess::terminate(std::chrono::milliseconds timeout) {
    if (!exited_) kill(pid_, SIGTERM);
    return wait(timeout);
}

} // namespace testsupport
