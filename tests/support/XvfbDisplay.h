#pragma once
// A private X display for driving the real window like a user: Xvfb on the
// first free display number from :91 (the tests') or another start (the
// benchmarks take :93 on), and xdotool run against it.

#include "support/ChildProcess.h"

#include <memory>
#include <string>
#include <vector>

namespace testsupport {

class XvfbDisplay {
public:
    // Xvfb and xdotool are on PATH (scripts/setup.sh installs them).
    static bool available();
    // Starts a server on the first free display from :first to :99, or on
    // `display` alone when one is named (":95"); check running() before use.
    explicit XvfbDisplay(int first = 91, const std::string& display = {});
    // Xvfb alone is on PATH: enough for a window that is only watched.
    static bool serverAvailable();
    ~XvfbDisplay();
    bool running() const { return !name_.empty(); }
    const std::string& name() const { return name_; } // ":91"
    // Runs xdotool with these arguments on this display; its stdout.
    std::string xdotool(const std::vector<std::string>& args, int* exitCode = nullptr) const;
    // The id of the first window whose title is exactly `title`, waiting up
    // to `seconds` for it to appear; empty when none did.
    std::string findWindow(const std::string& title, double seconds) const;

private:
    std::unique_ptr<ChildProcess> server_;
    std::string name_;
};

} // namespace testsupport
