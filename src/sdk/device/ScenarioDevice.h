#pragma once
// The device of a headless scenario run: answers as the machine's device
// does, except that the script may set the network's reachability, and
// addresses are judged (UrlPolicy) and recorded but never handed to a
// browser, so a test run opens no windows; a quit is recorded too.

#include "platform/Device.h"

#include <optional>
#include <string>
#include <vector>

namespace sdk {

class ScenarioDevice final : public platform::Device {
public:
    explicit ScenarioDevice(platform::Device& machine) : machine_(machine) {}

    Reachability reachability() const override;
    bool openUrl(std::string_view url) override;
    void setScreenSleepTimeout(SleepTimeout timeout) override { machine_.setScreenSleepTimeout(timeout); }
    void quit() override {
        quitAsked_ = true;
        machine_.quit();
    }

    // Nothing: the machine's answer again.
    void setReachability(std::optional<Reachability> reachability) { reachability_ = reachability; }
    // Allowed addresses the game asked to open, in order.
    const std::vector<std::string>& opened() const { return opened_; }
    // Whether the game asked to quit.
    bool quitAsked() const { return quitAsked_; }

private:
    platform::Device& machine_;
    std::optional<Reachability> reachability_;
    std::vector<std::string> opened_;
    bool quitAsked_ = false;
};

} // namespace sdk
