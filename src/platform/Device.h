#pragma once
// The device the game runs on: network reachability, the system browser,
// the screen's sleep timeout and quitting.

#include <string_view>

namespace platform {

class Device {
public:
    enum class Reachability {
        NotReachable,
        ViaCarrierData,   // a mobile-data link
        ViaLocalNetwork,  // Wi-Fi or a cable
    };

    enum class SleepTimeout {
        Never,  // the screen stays on while the game runs
        System, // the screen dims and sleeps as the system decides
    };

    virtual ~Device() = default;

    // Answers from the system's view of its links at the moment of the
    // call, not from a request to a server. Throws when the system cannot
    // be asked at all.
    virtual Reachability reachability() const = 0;
    // Reachable by carrier data or by local network.
    bool internetReachable() const { return reachability() != Reachability::NotReachable; }

    // Opens the address in the system browser. Only https:// addresses are
    // opened; any other is refused with a logged reason. Answers whether the
    // browser was asked to open it.
    virtual bool openUrl(std::string_view url) = 0;

    virtual void setScreenSleepTimeout(SleepTimeout timeout) = 0;

    // Asks the game to end: the main loop stops after the frame in progress.
    virtual void quit() = 0;
};

} // namespace platform
