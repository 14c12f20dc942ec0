// The real program under Xvfb, driven like a user with xdotool: it lists
// its interface, a click on "Paint" counts in the label and the log (also
// after the window is resized), a drag moves the gear selector, SIGTERM
// (as a closed window) quits cleanly, its screenshot shows the scene, and a
// second start with the programs the first stored draws the same frame.
// Skipped only when Xvfb or xdotool is not
// installed (scripts/setup.sh installs both).

#include "support/ChildProcess.h"
#include "backend/PngImage.h"
#include "support/XvfbDisplay.h"
#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <glm/glm.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using namespace backendtest;
using namespace testsupport;
using nlohmann::json;
using namespace std::chrono_literals;

std::string program() { return std::string(BAYPARK_TEST_BINARY_DIR) + "/baypark"; }

json parse(const std::string& line) {
    if (line.empty() || line[0] != '{') return json();
    return json::parse(line, nullptr, false);
}

// The next listed element matching `match`.
std::optional<json> waitForElement(ChildProcess& p, const std::function<bool(const json&)>& match,
                                   std::chrono::milliseconds timeout) {
    const auto line = p.waitForLine([&](const std::string& l) {
        const json j = parse(l);
        return j.is_object() && j.contains("ui") && match(j);
    }, timeout);
    if (!line) return std::nullopt;
    return parse(*line);
}

class WindowE2eTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (XvfbDisplay::available()) display_ = new XvfbDisplay();
    }
    static void TearDownTestSuite() {
        delete display_;
        display_ = nullptr;
    }
    void SetUp() override {
        if (!XvfbDisplay::available()) GTEST_SKIP() << "Xvfb or xdotool is not installed (scripts/setup.sh installs them)";
        ASSERT_TRUE(display_ && display_->running()) << "Xvfb did not start on any of :91..:99";
        ASSERT_TRUE(std::filesystem::exists(program())) << program() << " is missing: build the baypark target first";
    }
    std::unique_ptr<ChildProcess> start(std::vector<std::string> args) {
        args.insert(args.begin(), {program(), "--demo", "--save", save_.path().string()});
        return std::make_unique<ChildProcess>(args, std::vector<std::pair<std::string, std::string>>{
                                                        {"DISPLAY", display_->name()},
                                                        {"SDL_AUDIODRIVER", "dummy"},
                                                        {"XDG_DATA_HOME", save_.path().string()},
                                                        // In a sanitizer build, leaks inside the system's
                                                        // libraries (D-Bus, Mesa) would fail the exit code;
                                                        // ours are checked by the in-process tests.
                                                        {"ASAN_OPTIONS", "detect_leaks=0"},
                                                    });
    }
    void click(const std::string& window, int x, int y) {
        display_->xdotool({"mousemove", "--window", window, std::to_string(x), std::to_string(y), "click", "1"});
    }
    static glm::ivec2 centre(const json& e) { return {e["x"].get<int>() + e["w"].get<int>() / 2, e["y"].get<int>() + e["h"].get<int>() / 2}; }

    static XvfbDisplay* display_;
    testsupport::TempDir save_{"e2e"};
};

XvfbDisplay* WindowE2eTest::display_ = nullptr;

TEST_F(WindowE2eTest, ClickingPaintCountsInTheLabelAndTheLog) {
    auto app = start({"--list-ui"});
    const auto paint = waitForElement(*app, [](const json& j) { return j["ui"] == "Canvas/Paint"; }, 30s);
    ASSERT_TRUE(paint) << "no Paint button listed; stderr:\n" << app->errors();
    EXPECT_EQ((*paint)["label"], "Paint");
    EXPECT_EQ((*paint)["kinds"], json({"Image", "Button"}));
    const std::string window = display_->findWindow("Baypark", 10);
    ASSERT_FALSE(window.empty()) << "no window titled Baypark";

    const glm::ivec2 c = centre(*paint);
    for (int n = 1; n <= 2; ++n) {
        click(window, c.x, c.y);
        const std::string want = "Clicks: " + std::to_string(n);
        const auto label = waitForElement(*app, [&](const json& j) { return j["ui"] == "Canvas/Clicks" && j.value("text", "") == want; }, 10s);
        ASSERT_TRUE(label) << "the label never read \"" << want << "\"; stderr:\n" << app->errors();
    }
    // A click on the locked button, then one beside every button: neither counts.
    const glm::ivec2 locked = c + glm::ivec2(260, 0);
    click(window, locked.x, locked.y);
    click(window, 640, 300);
    click(window, c.x, c.y);
    ASSERT_TRUE(waitForElement(*app, [](const json& j) { return j.value("text", "") == "Clicks: 3"; }, 10s));
    EXPECT_FALSE(waitForElement(*app, [](const json& j) { return j.value("text", "") == "Clicks: 4"; }, 1s));

    EXPECT_EQ(app->terminate(10s), 0) << "SIGTERM must close the window cleanly; stderr:\n" << app->errors();
    EXPECT_NE(app->errors().find("demo: Paint clicked (3)"), std::string::npos) << app->errors();
}

TEST_F(WindowE2eTest, AfterAResizeTheInterfaceScalesAndStillTakesClicks) {
    auto app = start({"--list-ui"});
    ASSERT_TRUE(waitForElement(*app, [](const json& j) { return j["ui"] == "Canvas/Paint"; }, 30s)) << app->errors();
    const std::string window = display_->findWindow("Baypark", 10);
    ASSERT_FALSE(window.empty());
    display_->xdotool({"windowsize", window, "960", "540"});
    // Three quarters of the size: the 240x90 button becomes 180x68 or so.
    const auto paint = waitForElement(*app, [](const json& j) { return j["ui"] == "Canvas/Paint" && j.value("w", 0) == 180; }, 10s);
    ASSERT_TRUE(paint) << "the interface did not follow the new size";
    EXPECT_NEAR((*paint)["h"].get<int>(), 67, 1);
    const glm::ivec2 c = centre(*paint);
    click(window, c.x, c.y);
    EXPECT_TRUE(waitForElement(*app, [](const json& j) { return j.value("text", "") == "Clicks: 1"; }, 10s));
    EXPECT_EQ(app->terminate(10s), 0);
}

TEST_F(WindowE2eTest, DraggingTheGearHandleMovesTheSelector) {
    auto app = start({"--list-ui"});
    const auto gear = waitForElement(*app, [](const json& j) { return j["ui"] == "Canvas/Gear"; }, 30s);
    ASSERT_TRUE(gear) << app->errors();
    EXPECT_EQ((*gear)["value"], 1.0) << "it starts in neutral";
    const std::string window = display_->findWindow("Baypark", 10);
    ASSERT_FALSE(window.empty());
    const glm::ivec2 c = centre(*gear);
    const int top = (*gear)["y"].get<int>() + 5;
    const int bottom = (*gear)["y"].get<int>() + (*gear)["h"].get<int>() - 5;
    struct Drag {
        int toY;
        double value;
    };
    int fromY = c.y;
    for (const Drag d : {Drag{top, 2.0}, Drag{bottom, 0.0}}) {
        // Press, move in steps (each a finger motion), release.
        display_->xdotool({"mousemove", "--window", window, std::to_string(c.x), std::to_string(fromY), "mousedown", "1"});
        for (int i = 1; i <= 4; ++i)
            display_->xdotool({"mousemove", "--window", window, std::to_string(c.x), std::to_string(fromY + (d.toY - fromY) * i / 4)});
        display_->xdotool({"mouseup", "1"});
        const auto moved = waitForElement(*app, [&](const json& j) { return j["ui"] == "Canvas/Gear" && j.value("value", -1.0) == d.value; }, 10s);
        EXPECT_TRUE(moved) << "the selector never reached " << d.value;
        fromY = d.toY;
    }
    EXPECT_EQ(app->terminate(10s), 0);
}

TEST_F(WindowE2eTest, TheScreenshotShowsTheScene) {
    const std::string shot = (save_.path() / "shot.png").string();
    auto app = start({"--frames", "12", "--screenshot", "10:" + shot});
    ASSERT_EQ(app->wait(60s), 0) << app->errors();
    EXPECT_NE(app->errors().find("screenshot saved: " + shot), std::string::npos) << app->errors();
    const PngImage image(shot);
    ASSERT_EQ(image.width(), 1280);
    ASSERT_EQ(image.height(), 720);
    EXPECT_GT(image.distinctColours(), 400u);
    EXPECT_GT(image.share(0, 0, 600, 12, [](Rgb c) { return c.b > c.r + 25; }), 0.9) << "sky";
    EXPECT_GT(image.share(0, 300, 1280, 720, [](Rgb c) { return c.g > c.r + 20 && c.g > c.b + 20; }), 0.05) << "grass";
    EXPECT_GT(image.share(0, 150, 1280, 720, [](Rgb c) { return c.r > c.g + 40 && c.g > c.b + 30; }), 0.01)
        << "the orange boxes";
}

// The second start takes the linked programs the first stored, and its
// frame looks the same.
TEST_F(WindowE2eTest, AStartWithStoredProgramsDrawsTheSameFrame) {
    const std::string programs = (save_.path() / "programs").string();
    auto shoot = [&](const std::string& name) {
        const std::string shot = (save_.path() / name).string();
        auto app = start({"--frames", "12", "--screenshot", "10:" + shot, "--program-cache", programs});
        EXPECT_EQ(app->wait(60s), 0) << app->errors();
        EXPECT_EQ(app->errors().find("program cache"), std::string::npos) << app->errors();
        return PngImage(shot);
    };
    const PngImage cold = shoot("cold.png");
    // The first start stores those it draws later too (the menu draws
    // neither the reference renderer's flat meshes nor particles).
    for (const char* file :
         {"lit-meshes.bin", "shadow-depth.bin", "sky.bin", "interface.bin", "flat-meshes.bin", "particles.bin"})
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(programs) / file)) << file;
    const PngImage warm = shoot("warm.png");
    ASSERT_EQ(cold.width(), 1280);
    ASSERT_EQ(warm.width(), 1280);
    long differ = 0;
    for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 1280; ++x) {
            const Rgb a = cold.at(x, y), b = warm.at(x, y);
            if (std::abs(a.r - b.r) > 24 || std::abs(a.g - b.g) > 24 || std::abs(a.b - b.b) > 24) ++differ;
        }
    EXPECT_LT(differ, 1280 * 720 / 200) << differ << " pixels differ";
}

} // namespace
