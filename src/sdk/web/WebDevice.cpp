/*
 * Answers the game's device calls in a web build by passing them to C functions implemented in
 * JavaScript, with the options given at construction able to force offline and handle quitting.
 */
#include "sdk/web/WebDevice.h"

#include "engine/core/Log.h"
#include "sdk/device/UrlPolicy.h"

#include <string>

// In web/baypark-library.js.
extern "C" {
int baypark_web_reachability();
int baypark_web_open_url(const char* url);
void baypark_web_keep_screen_on(int on);
}

namespace sdk {

WebDevice::WebDevice(Options options) : options_(std::move(options)) {}

platform::Device::Reachability WebDevice::reachability() const {
    if (options_.forceOffline) return Reachability::NotReachable;
    switch (baypark_web_reachability()) {
    case 0: return Reachability::NotReachable;
    case 1: return Reachability::ViaCarrierData;
    // Any code but 0 and 1, even a negative one, counts as local network.
    default: return Reachability::ViaLocalNetwork;
    }
}

bool WebDevice::openUrl(std::string_view url) {
    // An empty refusal means the address may be opened.
    if (std::string why = UrlPolicy::refusal(url); !why.empty()) {
        engine::Log::error("browser: not opening " + UrlPolicy::quoted(url) + ": " + why);
        return false;
    }
    // A string_view need not end in a zero byte, but the C call gets no length.
    const std::string copy(url);
    if (!baypark_web_open_url(copy.c_str())) {
        engine::Log::error("browser: cannot open " + UrlPolicy::quoted(url) + ": the browser blocked the new tab");
        return false;
    }
    engine::Log::debug("browser: opened " + UrlPolicy::quoted(url));
    return true;
}

void WebDevice::setScreenSleepTimeout(SleepTimeout timeout) {
    baypark_web_keep_screen_on(timeout == SleepTimeout::Never ? 1 : 0);
}

void WebDevice::quit() {
    // With no handler set, quitting does nothing.
    if (options_.onQuit) options_.onQuit();
}

} // namespace sdk
