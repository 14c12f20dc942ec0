#pragma once
// A device for tests of the game: settable reachability, and a record of
// the addresses, sleep settings and quits it was asked for. Addresses are
// judged by the same UrlPolicy as the desktop's, so a bad address in the
// game's settings shows up in tests too.

#include "platform/Device.h"
#include "sdk/device/UrlPolicy.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace sdk {

class FakeDevice final : public platform::Device {
public:
    Reachability reachable = Reachability::ViaLocalNetwork;
    // reachability() throws, like a system that cannot be asked.
    bool queryFails = false;
    // What openUrl answers for an allowed address (a browser that failed).
    bool browserOpens = true;

    std::vector<std::string> openedUrls;  // allowed and passed to the "browser"
    std::vector<std::string> refusedUrls; // refused by UrlPolicy
    std::optional<SleepTimeout> sleepTimeout;
    int quitCount = 0;

    Reachability reachability() const override {
        if (queryFails) throw std::runtime_error("reachability query failed (fake device)");
        return reachable;
    }

    bool openUrl(std::string_view url) override {
        if (!UrlPolicy::refusal(url).empty()) {
            refusedUrls.emplace_back(url);
            return false;
        }
        openedUrls.emplace_back(url);
        return browserOpens;
    }

    void setScreenSleepTimeout(SleepTimeout timeout) override { sleepTimeout = timeout; }
    void quit() override { ++quitCount; }
};

} // namespace sdk
