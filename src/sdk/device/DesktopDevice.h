#pragma once
// The device services of the desktop build (Linux).
//
// Reachability comes from the machine's own network links (NetworkLinks);
// BAYPARK_OFFLINE=1 in the environment, or the forceOffline option, makes
// it report not reachable, for playing or testing the offline game.
// Addresses go to the system browser through SDL_OpenURL, which runs
// xdg-open with the address as its one argument, never through a shell;
// only addresses that UrlPolicy allows are passed on.

#include "platform/Device.h"

#include <functional>
#include <string_view>

namespace sdk {

class DesktopDevice final : public platform::Device {
public:
    struct Options {
        bool forceOffline = false;
        // What quit() calls: the window layer's quit request.
        std::function<void()> onQuit;
    };

    DesktopDevice();
    explicit DesktopDevice(Options options);

    Reachability reachability() const override;
    bool openUrl(std::string_view url) override;
    // Takes effect at once when the window is up, and holds for a window
    // opened later.
    void setScreenSleepTimeout(SleepTimeout timeout) override;
    // Calls onQuit; without one, posts SDL's quit event if SDL events run.
    void quit() override;

    void setQuitHandler(std::function<void()> onQuit);
    SleepTimeout screenSleepTimeout() const { return sleep_; }

private:
    Options options_;
    SleepTimeout sleep_ = SleepTimeout::System;
};

} // namespace sdk
