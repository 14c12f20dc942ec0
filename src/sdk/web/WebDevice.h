#pragma once
// The device services of the web build, from the browser's own APIs.
//
// Reachability is navigator.onLine (carrier data when the browser says its
// link is cellular); forceOffline reports not reachable. Addresses that
// UrlPolicy allows open in a new tab with no way back to this page. Keeping
// the screen on takes a screen wake lock where the browser grants one, held
// again whenever the page comes back into view. A page cannot close its
// tab, so quit() calls onQuit (the game leaves to its menu).

#include "platform/Device.h"

#include <functional>
#include <string_view>

namespace sdk {

class WebDevice final : public platform::Device {
public:
    struct Options {
        bool forceOffline = false;
        std::function<void()> onQuit;
    };

    explicit WebDevice(Options options);

    Reachability reachability() const override;
    bool openUrl(std::string_view url) override;
    void setScreenSleepTimeout(SleepTimeout timeout) override;
    void quit() override;

private:
    Options options_;
};

} // namespace sdk
