/*
 * Answers for the desktop what the game asks of its device: network reachability, opening links,
 * screen sleep and quitting. Overrides come before real checks: forced offline skips the link
 * scan, and a quit handler replaces the SDL event. openUrl goes from policy to PATH lookup to SDL
 * and stops with a logged error at the first that fails.
 */
#include "sdk/device/DesktopDevice.h"

#include "engine/core/Log.h"
#include "sdk/device/NetworkLinks.h"
#include "sdk/device/UrlPolicy.h"

#include <SDL.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

namespace sdk {
namespace {

// Only the exact value 1 counts; unset, empty or "true" leaves the real check in place.
bool offlineByEnvironment() {
    const char* v = std::getenv("BAYPARK_OFFLINE");
    return v && std::string_view(v) == "1";
}

// SDL_OpenURL reports success even when xdg-open is missing, so look first.
bool onPath(std::string_view program) {
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "/bin:/usr/bin"; // execvp's own default
    while (true) {
        const auto colon = rest.find(':');
        std::string dir(rest.substr(0, colon));
        // An empty PATH entry means the current directory, so ":/bin" tries "./xdg-open" first and
        // then "/bin/xdg-open".
        if (dir.empty()) dir = ".";
        const std::string candidate = dir + "/" + std::string(program);
        if (access(candidate.c_str(), X_OK) == 0) return true;
        if (colon == std::string_view::npos) return false;
        rest = rest.substr(colon + 1);
    }
}

} // namespace

DesktopDevice::DesktopDevice() : DesktopDevice(Options{}) {}

DesktopDevice::DesktopDevice(Options options) : options_(std::move(options)) {}

platform::Device::Reachability DesktopDevice::reachability() const {
    if (options_.forceOffline || offlineByEnvironment()) return Reachability::NotReachable;
    return NetworkLinks::judge(NetworkLinks::scan());
}

bool DesktopDevice::openUrl(std::string_view url) {
    if (std::string why = UrlPolicy::refusal(url); !why.empty()) {
        engine::Log::error("browser: not opening " + UrlPolicy::quoted(url) + ": " + why);
        return false;
    }
    if (!onPath("xdg-open")) {
        engine::Log::error("browser: cannot open " + UrlPolicy::quoted(url) +
                           ": xdg-open is not on PATH (it comes with the xdg-utils package)");
        return false;
    }
    // A string_view need not end in a zero byte, which the C string for SDL must have.
    const std::string copy(url);
    if (SDL_OpenURL(copy.c_str()) != 0) {
        engine::Log::error("browser: cannot open " + UrlPolicy::quoted(url) + ": " + SDL_GetError());
        return false;
    }
    engine::Log::debug("browser: opened " + UrlPolicy::quoted(url));
    return true;
}

void DesktopDevice::setScreenSleepTimeout(SleepTimeout timeout) {
    sleep_ = timeout;
    const bool never = timeout == SleepTimeout::Never;
    // The hint covers a window opened later; the calls cover one already up.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, never ? "0" : "1");
    if (never) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
}

void DesktopDevice::quit() {
    if (options_.onQuit) {
        options_.onQuit();
        return;
    }
    // The event needs SDL's event subsystem; without it nothing could receive the request, so only
    // the warning below remains.
    if (SDL_WasInit(SDL_INIT_EVENTS)) {
        SDL_Event event{};
        event.type = SDL_QUIT;
        SDL_PushEvent(&event);
        return;
    }
    engine::Log::warning("device: quit was asked, but nothing is set up to end the game");
}

void DesktopDevice::setQuitHandler(std::function<void()> onQuit) { options_.onQuit = std::move(onQuit); }

} // namespace sdk
