// Front-end figures, headless with the real scenes and services:
// - how long after the 2.5 s splash the menu takes over, and what building
//   the menu costs;
// - resident memory over ten rounds of boot... menu, level 1, back to the
//   menu (peak, and growth from the first round to the last).

#include "content/boot/BootScene.h"
#include "content/gameplay/Autopilot.h"
#include "content/menu/MenuScene.h"
#include "engine/loop/Engine.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Clock.h"
#include "engine/loop/ManualClock.h"
#include "game/menu/MainManager.h"
#include "platform/Services.h"
#include "runner/ScenarioRunner.h"
#include "sdk/analytics/JsonLinesAnalytics.h"
#include "sdk/device/FakeDevice.h"
#include "sdk/store/MemoryStore.h"
#include "support/MenuWalk.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

long statusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
    return -1;
}

const std::string kRound = "\n" + testsupport::bootToMainMenu() + testsupport::menuWalkToLevel(1) + R"(wait-until-scene 2 6
wait-until-shown CompletePanel 60
wait 0.5
tap CompletePanel/Card/Buttons/Menu
wait-until-scene 1 2
)";

} // namespace

int main() {
    sdk::MemoryStore store;
    sdk::RecordingAnalytics analytics;
    sdk::FakeDevice device;
    device.reachable = platform::Device::Reachability::NotReachable; // the rounds measure the game, not the house ads
    platform::Services::setStore(&store);
    platform::Services::setAnalytics(&analytics);
    platform::Services::setDevice(&device);

    engine::Engine e;
    e.scenes().registerScene(0, "boot", content::buildBootScene);
    e.scenes().registerScene(1, "menu", content::buildMenuScene);
    e.scenes().registerScene(2, "gameplay", content::buildGameplaySceneWithDirectAutopilot);

    // Menu take-over: frames from 2.5 s of game time until scene 1 is live.
    const auto t0 = std::chrono::steady_clock::now();
    e.scenes().loadNow(0);
    const double bootMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    engine::ManualClock clock(e);
    double buildMs = 0;
    std::uint64_t splashEndFrame = 0, menuFrame = 0;
    while (e.scenes().activeIndex() != 1) {
        const auto f0 = std::chrono::steady_clock::now();
        clock.frames(1);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - f0).count();
        if (ms > buildMs) buildMs = ms; // the frame that built the held menu
        if (!splashEndFrame && e.clock().gameNs() >= engine::Clock::toNs(2.5)) splashEndFrame = e.clock().frame();
    }
    menuFrame = e.clock().frame();
    std::printf("boot scene built in %.2f ms; menu built in the background in %.2f ms (its slowest frame)\n", bootMs, buildMs);
    std::printf("splash time up at frame %llu, menu live at the end of frame %llu: %llu frame(s) after\n",
                static_cast<unsigned long long>(splashEndFrame), static_cast<unsigned long long>(menuFrame),
                static_cast<unsigned long long>(menuFrame - splashEndFrame));

    long firstRss = 0;
    for (int round = 1; round <= 10; ++round) {
        std::ostringstream out;
        runner::ScenarioRunner runner(e, &store, out);
        if (!runner.runText(round == 1 ? kRound : std::string(kRound).substr(std::string(kRound).find("wait 0.5")),
                            "round")) {
            std::cerr << "round " << round << " failed:\n" << out.str();
            return 1;
        }
        const long rss = statusKb("VmRSS:");
        if (round == 1) firstRss = rss;
        std::printf("round %2d: resident %ld kB (coins %d)\n", round, rss, store.readInt("Coins"));
    }
    std::printf("peak resident %ld kB; growth from round 1 to 10: %ld kB\n", statusKb("VmHWM:"), statusKb("VmRSS:") - firstRss);
    platform::Services::reset();
    return 0;
}
