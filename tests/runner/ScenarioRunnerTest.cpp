/*
 * Plays short scripts against a small screen and checks the result, the printed messages and the
 * game clock. The fixture loads the screen anew for each test; run() hands a script to a
 * ScenarioRunner that shares the fixture's engine and store, and keeps apart a failed expectation,
 * after which the script goes on, from a broken script, which stops before its first line is
 * played. A shared label counts the clicks, so it shows which taps really got through.
 */
#include "support/EngineFixture.h"

#include "engine/core/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "runner/ScenarioRunner.h"
#include "sdk/store/MemoryStore.h"

#include <sstream>

namespace {

// A button that counts into a label, a hidden panel, and a cover that hides
// a second button from touches.
void buildTestScreen(engine::Scene& s) {
    auto& canvas = s.create("Canvas");
    canvas.add<engine::UiRect>().stretch();
    auto& button = s.create("Go", &canvas);
    button.add<engine::UiRect>().position = {-300, 0};
    button.add<engine::Image>();
    auto& label = s.create("Label", &canvas).add<engine::Text>();
    label.text = "0";
    s.find("Canvas/Label")->add<engine::UiRect>();
    button.add<engine::Button>().onClick.push_back([&label] { label.text = std::to_string(std::stoi(label.text) + 1); });
    s.create("Hidden", &canvas).setActive(false);
    // Under and Cover have the same position and neither sets a size, so the cover leaves no part
    // of the button free.
    auto& under = s.create("Under", &canvas);
    under.add<engine::UiRect>().position = {300, 0};
    under.add<engine::Button>();
    auto& cover = s.create("Cover", &canvas);
    cover.add<engine::UiRect>().position = {300, 0};
    cover.add<engine::Image>().raycastTarget = true;
    // A button whose picture a lesson switched off, over nothing.
    auto& off = s.create("Off", &canvas);
    off.add<engine::UiRect>().position = {0, 250};
    off.add<engine::Image>().setEnabled(false);
    // Writes a word and not a count, so a click that got through would show in the label at once.
    off.add<engine::Button>().onClick.push_back([&label] { label.text = "off"; });
}

class ScenarioRunnerTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        load(buildTestScreen);
    }
    // The output is not emptied here, so a test that plays several scripts has to clear it between
    // them.
    bool run(const std::string& script) {
        runner::ScenarioRunner r(*engine, &store, out);
        const bool ok = r.runText(script, "test.scn");
        scriptError = r.scriptError();
        return ok;
    }
    sdk::MemoryStore store;
    std::ostringstream out;
    bool scriptError = false;
};

TEST_F(ScenarioRunnerTest, TapsWaitsKeysAndExpectationsThatHold) {
    // The tap and the hold click once each, which takes the label to 2. wait-real moves the game
    // clock as well: 0.5 + 1.5 + 0.5 = 2.5 s, and 4 frames of 1/60 s bring it to about 2.567 s.
    EXPECT_TRUE(run("tap Go\nhold Canvas/Go 0.5\nexpect-text Label 2\n"
                    "set Coins 150\nexpect-key Coins 150\nexpect-shown Canvas\nexpect-hidden Hidden\n"
                    "wait 1.5\nwait-real 0.5\nexpect-scene 0\n"))
        << out.str();
    // two frames per tap, the 0.5 s hold, then 1.5 s and 0.5 s of waiting
    EXPECT_NEAR(engine::Time::time(), 2.5 + 4.0 / 60, 1e-6);
}

TEST_F(ScenarioRunnerTest, FailedExpectationsSayWhatWasExpectedAndSeenAndTheRunGoesOn) {
    // Nine of the ten lines must fail. The last must hold: it reads the label after three attempts
    // on Off and expects the starting 0. Coins was never written, so it is seen as 0.
    EXPECT_FALSE(run("expect-key Coins 5\nexpect-shown Hidden\nexpect-text Label \"9\"\ntap Hidden\ntap Under\nexpect-scene 1\n"
                     "tap Off\nhold Off 0.5\ntap-at Off 0.9 0.9\nexpect-text Label 0\n"));
    EXPECT_FALSE(scriptError);
    const std::string s = out.str();
    for (const char* want : {"test.scn:1: expected key Coins = 5, saw 0", "test.scn:2: expected \"Hidden\" shown, saw it hidden",
                             "test.scn:3: expected text \"9\" on \"Label\", saw \"0\"", "test.scn:4: \"Hidden\" cannot be tapped: it is hidden",
                             "test.scn:5: \"Under\" cannot be tapped: it is covered by \"Canvas/Cover\"", "test.scn:6: expected scene 1, saw scene 0",
                             "test.scn:7: \"Off\" cannot be tapped: it is see-through", "test.scn:8: \"Off\" cannot be tapped: it is see-through",
                             "test.scn:9: \"Off\" cannot be tapped: it is see-through"})
        EXPECT_NE(s.find(want), std::string::npos) << "missing: " << want << "\nin:\n" << s;
    EXPECT_EQ(s.find("test.scn:10:"), std::string::npos) << "a switched-off button clicked:\n" << s;
}

TEST_F(ScenarioRunnerTest, BrokenScriptStopsBeforeRunningAnythingWithItsLine) {
    struct Case {
        const char* script;
        const char* message;
    };
    for (const Case c : {Case{"tap Go\nfly away\n", "test.scn:2: unknown command \"fly\""},
                         Case{"tap Go\nwait soon\n", "test.scn:2: wait takes a number of seconds"},
                         Case{"tap Go\nexpect-text Label \"open\n", "test.scn:2: a quote is not closed"}}) {
        out.str("");
        EXPECT_FALSE(run(c.script));
        EXPECT_TRUE(scriptError);
        EXPECT_NE(out.str().find(c.message), std::string::npos) << out.str();
    }
}

TEST_F(ScenarioRunnerTest, DumpListsSceneKeysAndShownObjects) {
    ASSERT_TRUE(run("set LevelPlayed 12\ndump\n")) << out.str();
    const std::string s = out.str();
    EXPECT_NE(s.find("\"LevelPlayed\": 12"), std::string::npos) << s;
    EXPECT_NE(s.find("\"Canvas/Go\""), std::string::npos);
    // The name must not turn up anywhere in the output, since a dump leaves out objects that are
    // not shown.
    EXPECT_EQ(s.find("Hidden"), std::string::npos);
}

} // namespace
