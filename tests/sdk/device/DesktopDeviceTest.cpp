/*
 * Exercises the desktop device and its parts: which addresses may be opened, how they reach the
 * system browser, how network links become a reachability answer, and how screen sleep and
 * quitting go through SDL. Browser tests put a small shell script named xdg-open first on PATH and
 * read back what it recorded, so no browser starts. The link rules are tested on invented link
 * lists, while other tests ask the running machine. The fake device used by tests of the game is
 * held to the same address rules.
 */
#include "sdk/device/DesktopDevice.h"

#include "engine/core/Log.h"
#include "sdk/device/FakeDevice.h"
#include "sdk/device/NetworkLinks.h"
#include "sdk/device/UrlPolicy.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using platform::Device;
using sdk::DesktopDevice;
using sdk::UrlPolicy;
using Reachability = Device::Reachability;
using testsupport::ScopedEnv;
using testsupport::TempDir;

namespace {

namespace fs = std::filesystem;

// Collects the text of Error lines by taking over the log sink for its lifetime. The sink captures
// this, so the recorder must stay where it was built, and the destructor puts an empty sink in
// place before errors goes away.
class LogRecorder {
public:
    LogRecorder() {
        engine::Log::setSink([this](engine::LogLevel level, std::string_view text) {
            if (level == engine::LogLevel::Error) errors.emplace_back(text);
        });
    }
    ~LogRecorder() { engine::Log::setSink({}); }
    std::vector<std::string> errors;
};

// ---- which addresses may be opened -------------------------------------

TEST(UrlPolicyTest, AllowsPlainHttpsAddresses) {
    for (const char* url : {
             "https://example.com",
             "https://play.example.com/store/apps/details?id=com.baypark.game&hl=en",
             "https://example.com:8443/a/b/?q=%20x#part",
             "https://[2001:db8::1]/",
             "https://example.com/it's;a,list*(of)$things!+~",
         })
        EXPECT_EQ(UrlPolicy::refusal(url), "") << url;
}

// Each case expects a fragment of the reason, so the full wording may change as long as the
// telling part stays. Positions in the reasons count from 1.
TEST(UrlPolicyTest, RefusesEveryOtherAddressSayingWhy) {
    struct Case {
        std::string url;
        std::string reason;
    };
    const Case cases[] = {
        {"", "empty"},
        {"http://example.com", "only https://"},
        {"file:///etc/passwd", "only https://"},
        {"javascript:alert(1)", "only https://"},
        {"--help https://example.com", "space at character 7"},
        {"https://example.com/a b", "space at character 22"},
        {"https://example.com/\n", "control character at character 21"},
        {std::string("https://example.com/\0x", 22), "control character"},
        {"https://example.com/\"onload", "'\"'"},
        {"https://example.com/`id`", "'`'"},
        {"https://example.com/a|b", "'|'"},
        {"https://ex\xc3\xa4mple.com", "non-ASCII"},
        {"https://example.com/%zz", "'%'"},
        {"https://", "no host"},
        {"https:///etc/passwd", "no host"},
        {"https://user@example.com", "user"},
        {"https://example.com:80x/", "port"},
        {"https://exa_mple.com/", "host holds '_'"},
        {"https://" + std::string(UrlPolicy::maxLength, 'a'), "longer than"},
    };
    for (const auto& c : cases) {
        const std::string why = UrlPolicy::refusal(c.url);
        EXPECT_NE(why.find(c.reason), std::string::npos) << UrlPolicy::quoted(c.url) << " -> " << why;
    }
}

// ---- the system browser, through a stand-in xdg-open --------------------

// A fake xdg-open first on PATH that appends its argument count and each
// argument (NUL-terminated) to a file.
class BrowserTest : public ::testing::Test {
protected:
    // The script writes its record to calls.part and only then renames it to calls. A reader that
    // sees calls therefore finds a complete record, not one still being written.
    void SetUp() override {
        const fs::path script = dir.path() / "bin" / "xdg-open";
        fs::create_directories(script.parent_path());
        std::ofstream(script) << "#!/bin/sh\n"
                                 "{ printf '%s\\n' \"$#\"; for a in \"$@\"; do printf '%s\\0' \"$a\"; done; } >> '"
                              << calls().string() << ".part'\n"
                                 "mv '" << calls().string() << ".part' '" << calls().string() << "'\n";
        // The owner's execute bit is needed, since a PATH search passes over a file that cannot be
        // run.
        fs::permissions(script, fs::perms::owner_all);
        // The old PATH stays behind the script's folder because the script itself calls mv.
        path.emplace("PATH", (script.parent_path().string() + ":" + std::getenv("PATH")));
    }

    fs::path calls() const { return dir.path() / "calls"; }

    // The argument lists of every launch so far, once the first has arrived.
    std::vector<std::vector<std::string>> launches() {
        // The browser launch may still be running when openUrl returns, so this polls every 10 ms
        // for up to 10 seconds. If nothing arrives the file cannot be read, the text is empty and
        // the result is an empty list, which the callers' size checks catch.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!fs::exists(calls()) && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(calls(), std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        std::vector<std::vector<std::string>> all;
        std::size_t at = 0;
        while (at < text.size()) {
            const auto nl = text.find('\n', at);
            // A record is the argument count, a newline, then each argument ended by a NUL. For
            // one address the text is "1", newline, address, NUL: count becomes 1, one argument is
            // cut out, and at lands just past the NUL, on the next record or the end.
            const int count = std::stoi(text.substr(at, nl - at));
            at = nl + 1;
            std::vector<std::string> args;
            for (int i = 0; i < count; ++i) {
                const auto nul = text.find('\0', at);
                args.push_back(text.substr(at, nul - at));
                at = nul + 1;
            }
            all.push_back(args);
        }
        return all;
    }

    // Declared first and so destroyed last: the script and its record stay in place while the
    // members below are still alive.
    TempDir dir{"device"};
    // Optional because the new PATH can only be set in SetUp, once the script's folder is known.
    std::optional<ScopedEnv> path;
    // Stands before device so that the sink is in place when the device is built and remains until
    // the device is gone.
    LogRecorder log;
    DesktopDevice device;
};

TEST_F(BrowserTest, PassesAnAllowedAddressAsItsOneArgument) {
    // Characters a shell would act on, all legal in an address.
    const std::string url = "https://example.com/a;b&c=$(touch%20x)'q'*?x=1#top";
    ASSERT_TRUE(device.openUrl(url));
    const auto all = launches();
    ASSERT_EQ(all.size(), 1u);
    // The whole address must arrive as a single argument, byte for byte; a shell in between would
    // have split it at the semicolon or run the part in brackets.
    EXPECT_EQ(all[0], std::vector<std::string>{url});
    EXPECT_TRUE(log.errors.empty());
}

TEST_F(BrowserTest, ARefusedAddressNeverReachesTheBrowser) {
    const char* refused[] = {"http://example.com", "https://example.com/a b", "https://example.com/\"x\"",
                             "https://example.com/\r\n"};
    for (const char* url : refused) EXPECT_FALSE(device.openUrl(url)) << url;
    // One error line for each refusal, in call order, which lets the checks below pick a line by
    // its index.
    ASSERT_EQ(log.errors.size(), std::size(refused));
    EXPECT_NE(log.errors[0].find("\"http://example.com\""), std::string::npos) << log.errors[0];
    EXPECT_NE(log.errors[0].find("only https://"), std::string::npos) << log.errors[0];
    // The carriage return and newline of the fourth address must be logged as escapes, otherwise
    // one refusal would spread over several log lines.
    EXPECT_NE(log.errors[3].find("\\x0d\\x0a"), std::string::npos) << "control bytes reach the log raw";

    // One allowed launch after them: it is the only one that ran.
    ASSERT_TRUE(device.openUrl("https://example.com/after"));
    // Waits for the allowed launch, which also gives the refused ones before it no claim to the
    // single record expected.
    const auto all = launches();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0], std::vector<std::string>{"https://example.com/after"});
}

TEST_F(BrowserTest, SaysSoWhenThereIsNoBrowserLauncher) {
    // Names a folder that is not created, so no launcher can be found. It replaces the fixture's
    // PATH for the rest of this test.
    ScopedEnv bare("PATH", (dir.path() / "empty").string());
    EXPECT_FALSE(device.openUrl("https://example.com"));
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("xdg-open is not on PATH"), std::string::npos) << log.errors[0];
}

// ---- reachability --------------------------------------------------------

TEST(ReachabilityTest, ForcedOfflineIsNotReachable) {
    {
        // Set before the device is built, and kept for the whole scope, so the device sees it
        // whether it reads the variable at construction or at each question.
        ScopedEnv offline("BAYPARK_OFFLINE", "1");
        DesktopDevice device;
        EXPECT_EQ(device.reachability(), Reachability::NotReachable);
        EXPECT_FALSE(device.internetReachable());
    }
    ScopedEnv online("BAYPARK_OFFLINE", "0");
    DesktopDevice::Options offlineOption;
    // The option must force offline by itself, even though the variable is set to 0 here.
    offlineOption.forceOffline = true;
    DesktopDevice forced(offlineOption);
    EXPECT_EQ(forced.reachability(), Reachability::NotReachable);
    DesktopDevice device;
    // The answer depends on the machine running the test, so the expected value is worked out from
    // its own links rather than written down.
    EXPECT_EQ(device.reachability(), sdk::NetworkLinks::judge(sdk::NetworkLinks::scan()))
        << "BAYPARK_OFFLINE=0 must not force anything";
}

TEST(ReachabilityTest, JudgesTheLinksTheSystemReports) {
    using Link = sdk::NetworkLinks::Link;
    // Builds an IPv4 link, with its address in the first four bytes and the rest zero. The
    // loopback flag follows from the name being lo; up and running default to true so that a case
    // names only what it turns off.
    auto v4 = [](const char* name, std::array<std::uint8_t, 4> a, bool up = true, bool running = true) {
        Link l{name, up, running, std::string_view(name) == "lo", false, {}};
        std::copy(a.begin(), a.end(), l.address.begin());
        return l;
    };
    // Builds an IPv6 link that is up and running. Only the first two bytes and the last one are
    // set, since the leading bytes are what tells a link-local address (fe 80) from a global one
    // (20 01).
    auto v6 = [](const char* name, std::uint8_t first, std::uint8_t second) {
        Link l{name, true, true, false, true, {}};
        l.address[0] = first;
        l.address[1] = second;
        l.address[15] = 1;
        return l;
    };
    struct Case {
        const char* what;
        std::vector<Link> links;
        Reachability expected;
    };
    // A link counts only if it is up, running, not loopback and has more than a self-assigned
    // address. When mobile data and Wi-Fi are both usable, the local network wins even though the
    // mobile link is listed first.
    const Case cases[] = {
        {"nothing", {}, Reachability::NotReachable},
        {"loopback only", {v4("lo", {127, 0, 0, 1})}, Reachability::NotReachable},
        {"cable", {v4("lo", {127, 0, 0, 1}), v4("eth0", {192, 168, 1, 20})}, Reachability::ViaLocalNetwork},
        {"interface down", {v4("wlan0", {10, 0, 0, 5}, false)}, Reachability::NotReachable},
        {"no carrier", {v4("eth0", {10, 0, 0, 5}, true, false)}, Reachability::NotReachable},
        {"self-assigned address", {v4("eth0", {169, 254, 3, 4})}, Reachability::NotReachable},
        {"IPv6 link-local only", {v6("wlan0", 0xfe, 0x80)}, Reachability::NotReachable},
        {"IPv6 global", {v6("wlan0", 0x20, 0x01)}, Reachability::ViaLocalNetwork},
        {"mobile data", {v4("wwan0", {100, 64, 1, 2})}, Reachability::ViaCarrierData},
        {"mobile data and Wi-Fi", {v4("wwan0", {100, 64, 1, 2}), v4("wlan0", {192, 168, 0, 9})},
         Reachability::ViaLocalNetwork},
    };
    for (const auto& c : cases) EXPECT_EQ(sdk::NetworkLinks::judge(c.links), c.expected) << c.what;
}

TEST(ReachabilityTest, ScanSeesTheLoopbackLink) {
    bool loopback = false;
    // Asks for the IPv4 side of loopback, whose address begins with 127; the flag alone would also
    // match its IPv6 side.
    for (const auto& l : sdk::NetworkLinks::scan())
        loopback = loopback || (l.loopback && !l.ipv6 && l.address[0] == 127);
    EXPECT_TRUE(loopback);
}

// ---- screen sleep and quitting ---------------------------------------------

TEST(ScreenSleepTest, HoldsForAWindowOpenedLaterAndChangesOneThatIsOpen) {
    // SDL's dummy video driver lets the video subsystem start on a machine with no display.
    ScopedEnv video("SDL_VIDEODRIVER", "dummy");
    DesktopDevice device;
    device.setScreenSleepTimeout(Device::SleepTimeout::System); // before any window
    // Starting video is the moment SDL applies its own default of keeping the screen awake, so the
    // setting made earlier has to be applied again for the next check to hold.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    EXPECT_TRUE(SDL_IsScreenSaverEnabled()) << "SDL's own default (keep awake) overrode the setting";
    // With video running a change must take effect at once, in both directions.
    device.setScreenSleepTimeout(Device::SleepTimeout::Never);
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    EXPECT_EQ(device.screenSleepTimeout(), Device::SleepTimeout::Never);
    device.setScreenSleepTimeout(Device::SleepTimeout::System);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(QuitTest, CallsTheAppsQuitRequestElsePostsSdlQuit) {
    int asked = 0;
    DesktopDevice::Options options;
    // Given a callback, quit asks the app exactly once and leaves the decision to it.
    options.onQuit = [&] { ++asked; };
    DesktopDevice device(options);
    device.quit();
    EXPECT_EQ(asked, 1);

    // The event subsystem has to run before quit is called, as the second device has no callback
    // and posts to SDL's queue.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    DesktopDevice bare;
    bare.quit();
    SDL_PumpEvents();
    SDL_Event event;
    // Takes at most one event and only of the quit type, so other events in the queue do not
    // disturb the count.
    EXPECT_EQ(SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_QUIT, SDL_QUIT), 1);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

// ---- the stand-in for tests of the game ----------------------------------

TEST(FakeDeviceTest, RecordsWhatItIsAskedAndKeepsTheAddressRules) {
    sdk::FakeDevice fake;
    EXPECT_TRUE(fake.internetReachable());
    // Carrier data counts as internet too; only NotReachable turns internetReachable false.
    fake.reachable = Reachability::ViaCarrierData;
    EXPECT_TRUE(fake.internetReachable());
    fake.reachable = Reachability::NotReachable;
    EXPECT_FALSE(fake.internetReachable());
    // Makes the query itself fail, which is different from being offline: reachability throws
    // instead of answering.
    fake.queryFails = true;
    EXPECT_THROW(fake.reachability(), std::runtime_error);

    EXPECT_TRUE(fake.openUrl("https://example.com/privacy"));
    EXPECT_FALSE(fake.openUrl("http://example.com/privacy"));
    // Addresses go into one of two lists according to the same rules as on the desktop, so a test
    // of the game can check both what was opened and what was turned down.
    EXPECT_EQ(fake.openedUrls, std::vector<std::string>{"https://example.com/privacy"});
    EXPECT_EQ(fake.refusedUrls, std::vector<std::string>{"http://example.com/privacy"});

    fake.setScreenSleepTimeout(Device::SleepTimeout::Never);
    EXPECT_EQ(fake.sleepTimeout, Device::SleepTimeout::Never);
    fake.quit();
    EXPECT_EQ(fake.quitCount, 1);
}

} // namespace
