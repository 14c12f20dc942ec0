/*
 * Checks that settings are built from the shipped TOML defaults with a user's file laid over them.
 * loadSettings takes paths and reports trouble through the log and the notices, while
 * applySettingsText takes text and returns its problems, which lets the case tables check exact
 * places and words. The fixture collects error lines through a log sink and clears the shared
 * notices around each test. Two kinds of refusal are kept apart: a bad value costs only its own
 * key, while a file that cannot be parsed, nests too deep or is no plain file changes nothing.
 */
#include "sdk/settings/Settings.h"

#include "engine/core/Log.h"
#include "engine/core/Notices.h"
#include "sdk/device/UrlPolicy.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Finds the real settings.toml in the source tree. Without BAYPARK_SOURCE_DIR it climbs from this
// source's own path: four parents lead from tests/sdk/settings/SettingsTest.cpp past settings, sdk
// and tests to the root. Moving the test to another depth means changing that number.
fs::path shippedDefaults() {
    if (const char* src = std::getenv("BAYPARK_SOURCE_DIR")) return fs::path(src) / "assets" / "settings.toml";
    return fs::path(__FILE__).parent_path().parent_path().parent_path().parent_path() / "assets" / "settings.toml";
}

// Gives each test its own folder and an empty list of logged errors. Log and Notices are shared by
// the whole process, so whatever is set or left there would carry over into the next test.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Notices::clear();
        // The process id and the test name together keep tests that run at the same time in
        // separate processes out of each other's folders.
        dir = fs::temp_directory_path() / ("baypark-settings-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        // The sink captures this and fills errors, so it must not outlive the fixture. Lines below
        // Error are dropped, which lets the tests count errors exactly.
        engine::Log::setSink([this](engine::LogLevel level, std::string_view line) {
            if (level == engine::LogLevel::Error) errors.emplace_back(line);
        });
    }
    void TearDown() override {
        // The sink goes first, because it still points at this fixture and a later log line would
        // write into a destroyed vector.
        engine::Log::setSink({});
        engine::Notices::clear();
        fs::remove_all(dir);
    }
    // Returns the full path for handing to loadSettings. The stream is a temporary, so the text is
    // flushed and closed before the path is returned.
    fs::path write(const std::string& name, const std::string& text) {
        const fs::path p = dir / name;
        std::ofstream(p) << text;
        return p;
    }
    fs::path dir;
    std::vector<std::string> errors;
};

TEST_F(SettingsTest, TheShippedDefaultsAreCompleteAndClean) {
    const sdk::Settings s = sdk::loadSettings(shippedDefaults(), std::nullopt);
    // errors.front() is evaluated only if the check fails, so an empty list is never read.
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_TRUE(engine::Notices::all().empty());
    for (const std::string* id : {&s.ads.appId, &s.ads.bannerUnitId, &s.ads.interstitialUnitId,
                                  &s.ads.testBannerUnitId, &s.ads.testInterstitialUnitId, &s.ads.rewardedGameId})
        EXPECT_FALSE(id->empty());
    for (const std::string* url : {&s.promotion.bike, &s.promotion.tank, &s.promotion.cycle, &s.promotion.shooting,
                                   &s.links.storePage, &s.links.developerPage, &s.links.privacyPolicy})
        EXPECT_EQ(sdk::UrlPolicy::refusal(*url), "") << *url;
    EXPECT_GT(s.localAds.loadDelaySeconds, 0);
    EXPECT_FALSE(s.localAds.failLoads);
    EXPECT_FALSE(s.localAds.failVideos);
}

TEST_F(SettingsTest, TheUserFileOverridesKeyByKey) {
    // Loaded a second time without a user file, so that the untouched keys can be compared with
    // what ships instead of with values copied into the test.
    const auto defaults = sdk::loadSettings(shippedDefaults(), std::nullopt);
    const auto user = write("user.toml", "[ads]\ntest_mode = false\n[local_ads]\nload_delay_seconds = 0.25\n"
                                         "fail_videos = true\n[links]\nprivacy_policy = \"https://x.example/p\"\n");
    const auto s = sdk::loadSettings(shippedDefaults(), user);
    EXPECT_TRUE(errors.empty());
    EXPECT_FALSE(s.ads.testMode);
    EXPECT_DOUBLE_EQ(s.localAds.loadDelaySeconds, 0.25);
    EXPECT_TRUE(s.localAds.failVideos);
    EXPECT_EQ(s.links.privacyPolicy, "https://x.example/p");
    // app_id sits in the same [ads] table as the overridden test_mode. That it keeps its default
    // shows that merging goes by key and not by table.
    EXPECT_EQ(s.ads.appId, defaults.ads.appId);
    EXPECT_EQ(s.promotion.tank, defaults.promotion.tank);
    EXPECT_EQ(s.localAds.interstitialCloseDelaySeconds, defaults.localAds.interstitialCloseDelaySeconds);
}

TEST_F(SettingsTest, AMissingUserFileIsNoProblemButMissingDefaultsAre) {
    sdk::loadSettings(shippedDefaults(), dir / "absent.toml");
    EXPECT_TRUE(errors.empty());
    // The same call fails loudly here because the defaults are required, whereas a player may well
    // have no file.
    sdk::loadSettings(dir / "no-defaults.toml", std::nullopt);
    // An ASSERT, since the next line indexes errors[0] and must not run on an empty list.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("no-defaults.toml"), std::string::npos);
}

TEST_F(SettingsTest, ABrokenFileIsReportedWithLineAndColumnAndChangesNothing) {
    const auto defaults = sdk::loadSettings(shippedDefaults(), std::nullopt);
    // The second line is good and the third is not, as tru is no TOML value. app_id comes before
    // the fault, so a loader that applied keys while it was still parsing would already have
    // changed it.
    const auto user = write("broken.toml", "[ads]\napp_id = \"mine\"\ntest_mode = tru\n");
    const auto s = sdk::loadSettings(shippedDefaults(), user);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind(user.string() + ":3:", 0), 0u) << errors[0];
    ASSERT_EQ(engine::Notices::all().size(), 1u);
    EXPECT_NE(engine::Notices::all()[0].find(user.string() + ":3:"), std::string::npos);
    EXPECT_EQ(s.ads.appId, defaults.ads.appId) << "nothing of a broken file applies";
    EXPECT_EQ(s.ads.testMode, defaults.ads.testMode);
}

TEST_F(SettingsTest, BadValuesAreRefusedOneByOneWithTheirPlace) {
    struct Case {
        const char* text;
        const char* where;   // line:column of the value
        const char* words;   // part of the message
    };
    const std::vector<Case> cases{
        {"[promotion]\nbike = \"http://games.example/bike\"\n", ":2:8", "promotion.bike is refused: only https://"},
        {"[links]\nstore_page = \"javascript:alert(1)\"\n", ":2:14", "links.store_page is refused"},
        {"[local_ads]\nload_delay_seconds = \"fast\"\n", ":2:22", "must be a number of seconds"},
        {"[local_ads]\nvideo_seconds = -1\n", ":2:17", "must be between 0 and"},
        {"[ads]\ntest_mode = 1\n", ":2:13", "ads.test_mode must be true or false"},
        {"[ads]\napp_id = 7\n", ":2:10", "ads.app_id must be a text"},
        {"[ads]\napp_key = \"x\"\n", ":2:11", "unknown setting \"ads.app_key\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        sdk::Settings s;
        // Both addresses start from a value that is neither the default nor in the table. A
        // refused value must leave exactly this behind, so a reset to the default would be caught
        // as well.
        s.promotion.bike = "https://before.example";
        s.links.storePage = "https://before.example";
        const auto problems = sdk::applySettingsText(s, c.text, "user.toml");
        ASSERT_EQ(problems.size(), 1u);
        // The ": " after the place closes the number, so an expected :2:1 could not pass for
        // :2:14.
        EXPECT_EQ(problems[0].rfind(std::string("user.toml") + c.where + ": ", 0), 0u) << problems[0];
        EXPECT_NE(problems[0].find(c.words), std::string::npos) << problems[0];
        EXPECT_EQ(s.promotion.bike, "https://before.example");
        EXPECT_EQ(s.links.storePage, "https://before.example");
        // No case holds a usable delay, so it must still equal that of a freshly built Settings.
        EXPECT_DOUBLE_EQ(s.localAds.loadDelaySeconds, sdk::Settings{}.localAds.loadDelaySeconds);
    }
    // The good keys next to a bad one still apply.
    sdk::Settings s;
    // The bad key comes first here, so tank applies only if reading goes on after a refusal.
    const auto problems = sdk::applySettingsText(
        s, "[promotion]\nbike = \"http://x.example\"\ntank = \"https://tank.example\"\n", "user.toml");
    EXPECT_EQ(problems.size(), 1u);
    EXPECT_EQ(s.promotion.tank, "https://tank.example");
}

// The ad caps: the shipped ones are the dashboard's defaults; a player's
// file changes them key by key, and a bad value (an unknown placement
// among them) keeps what was there, with its place named.
TEST_F(SettingsTest, AdCapsShipWithTheirDefaultsAndRefuseBadValuesKeyByKey) {
    const sdk::Settings shipped = sdk::loadSettings(shippedDefaults(), std::nullopt);
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(shipped.adCaps.enabled);
    EXPECT_EQ(shipped.adCaps.firstLevelsWithoutBreaks, 3);
    EXPECT_DOUBLE_EQ(shipped.adCaps.firstSecondsWithoutBreaks, 180);
    EXPECT_DOUBLE_EQ(shipped.adCaps.secondsBetweenBreaks, 120);
    EXPECT_TRUE(shipped.adCaps.onlyAfterParks);
    // Vectors are compared element by element, so the order in the shipped list counts too.
    EXPECT_EQ(shipped.adCaps.bannerPlacements, (std::vector<std::string>{"banner@top", "rectangle@bottom-left"}));

    // Starts from built-in values instead of the shipped file. Each value in the text is a legal
    // edge or a change of type: 0 levels, a fractional 30.5 seconds, an empty list.
    sdk::Settings s;
    auto problems = sdk::applySettingsText(s,
                                           "[ad_caps]\nenabled = false\nfirst_levels_without_breaks = 0\n"
                                           "seconds_between_breaks = 30.5\nonly_after_parks = false\n"
                                           "banner_placements = []\n",
                                           "user.toml");
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_FALSE(s.adCaps.enabled);
    EXPECT_EQ(s.adCaps.firstLevelsWithoutBreaks, 0);
    EXPECT_DOUBLE_EQ(s.adCaps.secondsBetweenBreaks, 30.5);
    EXPECT_FALSE(s.adCaps.onlyAfterParks);
    EXPECT_TRUE(s.adCaps.bannerPlacements.empty()) << "an empty list fills no banner";

    struct Case {
        const char* text;
        const char* where;
        const char* words;
    };
    // A list is refused as a whole: the place is column 21, where the bracket opens, even when
    // only the second entry is unknown. The good "banner@top" before it must not be kept alone.
    const std::vector<Case> cases{
        {"[ad_caps]\nbanner_placements = [\"banner@top\", \"banner@middle\"]\n", ":2:21",
         "unknown placement \"banner@middle\" (known: banner@top, "},
        {"[ad_caps]\nbanner_placements = \"banner@top\"\n", ":2:21", "must be a list of placements"},
        {"[ad_caps]\nbanner_placements = [1]\n", ":2:21", "must be a list of placements"},
        {"[ad_caps]\nfirst_levels_without_breaks = -1\n", ":2:31", "must be a whole number from 0 to 1000"},
        {"[ad_caps]\nfirst_levels_without_breaks = 2.5\n", ":2:31", "must be a whole number"},
        {"[ad_caps]\nseconds_between_breaks = -5\n", ":2:26", "must be between 0 and 86400 seconds"},
        {"[ad_caps]\nenabled = \"no\"\n", ":2:11", "ad_caps.enabled must be true or false"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        sdk::Settings before;
        problems = sdk::applySettingsText(before, c.text, "user.toml");
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].rfind(std::string("user.toml") + c.where + ": ", 0), 0u) << problems[0];
        EXPECT_NE(problems[0].find(c.words), std::string::npos) << problems[0];
        // Compared with a default AdCaps, so the test keeps working when the built-in caps change.
        const sdk::Settings::AdCaps defaults;
        EXPECT_EQ(before.adCaps.bannerPlacements, defaults.bannerPlacements);
        EXPECT_EQ(before.adCaps.firstLevelsWithoutBreaks, defaults.firstLevelsWithoutBreaks);
        EXPECT_DOUBLE_EQ(before.adCaps.secondsBetweenBreaks, defaults.secondsBetweenBreaks);
        EXPECT_TRUE(before.adCaps.enabled);
    }
}

// The stand-in ads' waits are held to ten minutes at most: a larger one would
// keep a break or a video on the screen for good.
TEST_F(SettingsTest, SecondsSettingsHoldTheirBoundsAtBothEnds) {
    // Pairs a TOML key with a pointer to the member it fills, so one loop can run the same values
    // over the three settings: 3 keys by 9 values make 27 cases.
    struct Key {
        const char* name;
        double sdk::Settings::LocalAds::*field;
    };
    const Key keys[] = {{"load_delay_seconds", &sdk::Settings::LocalAds::loadDelaySeconds},
                        {"interstitial_close_delay_seconds", &sdk::Settings::LocalAds::interstitialCloseDelaySeconds},
                        {"video_seconds", &sdk::Settings::LocalAds::videoSeconds}};
    struct Value {
        const char* text;
        bool taken;
        double reads; // when taken
    };
    // The bounds belong to the range: 600 is taken and 600.001 is not. Whole numbers and fractions
    // are both accepted. nan needs its own row, because it compares false with everything, and a
    // test for "below 0 or above 600" would let it through.
    const Value values[] = {{"0", true, 0},          {"600", true, 600},   {"599.5", true, 599.5}, {"600.001", false, 0},
                            {"601", false, 0},       {"1e9", false, 0},    {"inf", false, 0},      {"nan", false, 0},
                            {"-0.001", false, 0}};
    for (const Key& k : keys) {
        for (const Value& v : values) {
            const std::string text = std::string("[local_ads]\n") + k.name + " = " + v.text + "\n";
            SCOPED_TRACE(text);
            sdk::Settings s;
            // 7 lies within the bounds but is not among the values. It shows both that a taken
            // value was really assigned and that a refused one left the field alone.
            s.localAds.*k.field = 7;
            const auto problems = sdk::applySettingsText(s, text, "user.toml");
            if (v.taken) {
                EXPECT_TRUE(problems.empty()) << problems.front();
                EXPECT_DOUBLE_EQ(s.localAds.*k.field, v.reads);
            } else {
                ASSERT_EQ(problems.size(), 1u);
                EXPECT_NE(problems[0].find(std::string("local_ads.") + k.name + " must be between 0 and 600 seconds"),
                          std::string::npos)
                    << problems[0];
                EXPECT_DOUBLE_EQ(s.localAds.*k.field, 7) << "the value before it stays";
            }
        }
    }
}

TEST_F(SettingsTest, KeysNestedPastAnyOfOursAreRefusedBeforeTheParserSeesThem) {
    // The parser goes one call deeper per part: 50,000 parts ran it out of stack.
    std::string parts = "a";
    // One part to begin with and 49,999 added make 50,000.
    for (int i = 1; i < 50000; ++i) parts += ".a";
    std::string braces;
    // Each level adds five characters. After `t = ` the first brace stands in column 5 and the
    // 17th, the first one too many, in column 5 + 16 * 5 = 85.
    for (int i = 0; i < 20; ++i) braces += "{b = ";
    // A good key ahead of the deep one. If app_id still holds its default afterwards, the refusal
    // came before anything was applied.
    const std::string first = "[ads]\napp_id = \"mine\"\n";
    struct Case {
        std::string text;
        const char* where;
        const char* words;
    };
    // The column names the dot that starts the 17th part. In "a.a.a..." the nth dot stands in
    // column 2n, so the 16th is in column 32. One bracket before it makes 33, two make 34, and the
    // 12 characters of `t = {c = 1, ` make 44.
    const std::vector<Case> cases{
        {first + parts + " = 1\n", ":3:32: ", "a key of more than 16 dotted parts"},
        {first + "[" + parts + "]\n", ":3:33: ", "a key of more than 16 dotted parts"},
        {first + "[[" + parts + "]]\n", ":3:34: ", "a key of more than 16 dotted parts"},
        {first + "[x]\nt = {c = 1, " + parts + " = 2}\n", ":4:44: ", "a key of more than 16 dotted parts"},
        {first + "t = " + braces + "1" + std::string(20, '}') + "\n", ":3:85: ", "inline tables nested more than 16 deep"},
        // A string that ends in extra quotes does not hide what follows it.
        {first + "t = {s = \"\"\"x\"\"\"\", " + parts + " = 2}\n", ":3:51: ", "a key of more than 16 dotted parts"},
    };
    for (const auto& c : cases) {
        // Most of these texts are about 100,000 characters long, so the trace shows only the
        // start.
        SCOPED_TRACE(c.text.substr(0, 80));
        sdk::Settings s;
        const auto problems = sdk::applySettingsText(s, c.text, "user.toml");
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].rfind(std::string("user.toml") + c.where, 0), 0u) << problems[0];
        EXPECT_NE(problems[0].find(c.words), std::string::npos) << problems[0];
        EXPECT_NE(problems[0].find("(the file is ignored)"), std::string::npos) << problems[0];
        EXPECT_EQ(s.ads.appId, "") << "nothing of the file applies";
    }

    // Dots in texts, comments and numbers are not key parts.
    const std::string dots(40, '.');
    sdk::Settings s;
    // Puts the dots into a comment and into each of the four TOML string forms. The escaped quote
    // in app_id and the extra quote closing bike_line would throw off a scanner that ended a
    // string at the wrong place.
    const std::string text = "[ads] # " + dots + "\n" +                                  //
                             "app_id = \"" + dots + "\\\"" + dots + "\"\n" +              //
                             "rewarded_game_id = '" + dots + "'\n" +                      //
                             "[promotion]\n" +                                            //
                             "bike_line = \"\"\"" + dots + "\n" + dots + "\"\"\"\"\n" +   //
                             "tank_line = '''" + dots + "'''\n" +                         //
                             "[local_ads]\nvideo_seconds = 1.5\n";
    const auto problems = sdk::applySettingsText(s, text, "user.toml");
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_EQ(s.ads.appId, dots + "\"" + dots);
    EXPECT_EQ(s.ads.rewardedGameId, dots);
    // Four quotes end the text: the first belongs to the value and the last three close it.
    EXPECT_EQ(s.promotion.bikeLine, dots + "\n" + dots + "\"");
    EXPECT_EQ(s.promotion.tankLine, dots);
    EXPECT_DOUBLE_EQ(s.localAds.videoSeconds, 1.5);
    // A deep key within the limit is only an unknown setting.
    const auto sixteen = sdk::applySettingsText(s, "ads.a.b.c.d.e.f.g.h.i.j.k.l.m.n.o = 1\n", "user.toml");
    ASSERT_EQ(sixteen.size(), 1u);
    // ads and the letters a to o make exactly 16 parts, so the key reaches the parser. The message
    // stops at ads.a, the first part that is not known.
    EXPECT_NE(sixteen[0].find("unknown setting \"ads.a\""), std::string::npos) << sixteen[0];
}

TEST_F(SettingsTest, AUserFileThatIsNoPlainFileOrTooLargeIsIgnoredWithANotice) {
    const auto defaults = sdk::loadSettings(shippedDefaults(), std::nullopt);
    fs::create_directory(dir / "folder.toml");
    // Opening a pipe for reading normally waits for a writer, and none ever comes here. The loader
    // has to look at the kind of file first, or the test would hang.
    ASSERT_EQ(::mkfifo((dir / "pipe.toml").c_str(), 0600), 0);
    // /dev/zero never ends, so reading it to the end would never finish. The link is there to show
    // that the target's kind counts.
    fs::create_symlink("/dev/zero", dir / "zero.toml");
    // The padding is one long comment, so the text is valid TOML and its app_id would apply if
    // size were not checked.
    const auto large = write("large.toml", "[ads]\napp_id = \"mine\"\n" + std::string(300 * 1024, '#') + "\n");
    const std::pair<fs::path, const char*> cases[] = {
        {dir / "folder.toml", "is a folder, not a regular file"},
        {dir / "pipe.toml", "is a named pipe (FIFO), not a regular file"},
        {dir / "zero.toml", "is a link to a character device (/dev/zero)"},
        {large, "is 300 KB, more than the 256 KB it may hold"},
    };
    for (const auto& [file, words] : cases) {
        SCOPED_TRACE(file.string());
        // Both lists are emptied for each file, because exactly one entry is expected per case.
        errors.clear();
        engine::Notices::clear();
        const auto s = sdk::loadSettings(shippedDefaults(), file);
        EXPECT_EQ(s.ads.appId, defaults.ads.appId) << "the shipped value stands";
        ASSERT_EQ(errors.size(), 1u);
        // The message starts with the path the player gave, also for the link, whose target is
        // named only later.
        EXPECT_EQ(errors[0].rfind(file.string() + ": the settings file ", 0), 0u) << errors[0];
        EXPECT_NE(errors[0].find(words), std::string::npos) << errors[0];
        ASSERT_EQ(engine::Notices::all().size(), 1u);
        EXPECT_NE(engine::Notices::all()[0].find(file.string()), std::string::npos);
    }
}

TEST_F(SettingsTest, TheUserFileIsFoundFromTheEnvironment) {
    // saved stays empty for a variable that was not set, so that it can be removed again
    // afterwards instead of being set to an empty text.
    struct Env {
        const char* name;
        std::optional<std::string> saved;
    };
    std::vector<Env> env{{"BAYPARK_SETTINGS", {}}, {"XDG_CONFIG_HOME", {}}, {"HOME", {}}};
    // The value is copied into a string, since the pointer from getenv may no longer hold after
    // setenv.
    for (auto& e : env)
        if (const char* v = std::getenv(e.name)) e.saved = v;

    ::setenv("HOME", "/home/player", 1);
    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv("BAYPARK_SETTINGS");
    // These checks are EXPECT and not ASSERT: an ASSERT would leave the function at once and skip
    // the restoring loop at the end. Each step adds a stronger source while the weaker ones stay
    // set.
    EXPECT_EQ(sdk::userSettingsPath(), fs::path("/home/player/.config/baypark/settings.toml"));
    ::setenv("XDG_CONFIG_HOME", "/cfg", 1);
    EXPECT_EQ(sdk::userSettingsPath(), fs::path("/cfg/baypark/settings.toml"));
    ::setenv("BAYPARK_SETTINGS", "/tmp/mine.toml", 1);
    // BAYPARK_SETTINGS names the file itself, so no folder or file name is appended as it is for
    // the other two.
    EXPECT_EQ(sdk::userSettingsPath(), fs::path("/tmp/mine.toml"));

    for (auto& e : env)
        if (e.saved) ::setenv(e.name, e.saved->c_str(), 1);
        else ::unsetenv(e.name);
}

} // namespace
