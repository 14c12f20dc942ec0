// What a damaged or careless script cannot do to the runner: numbers that
// never end a wait, whole numbers past 32 bits, texts that are not UTF-8.

#include "support/EngineFixture.h"

#include "engine/core/Notices.h"
#include "runner/ScenarioRunner.h"
#include "sdk/store/MemoryStore.h"

#include <nlohmann/json.hpp>

#include <sstream>

namespace {

class ScenarioInputTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // An empty scene is enough, as these scripts depend on the numbers and texts in them and
        // not on objects.
        load([](engine::Scene&) {});
    }
    sdk::MemoryStore store;
};

TEST_F(ScenarioInputTest, NumbersThatAreNotFiniteOrDoNotFitAreScriptFaults) {
    // The whole numbers lie just outside 32 bits: 4294967297 would wrap to 1 frame, 4294967296 to
    // 0, and -2147483649 is one below the smallest int.
    const char* lines[] = {"wait inf",        "wait nan",        "wait-real 1e300", "wait-until-scene 1 inf",
                           "frames 4294967297", "set Coins 4294967296", "expect-key Coins -2147483649",
                           "load 4294967296", "expect-timescale nan"};
    for (const char* line : lines) {
        std::ostringstream out;
        runner::ScenarioRunner r(*engine, &store, out);
        EXPECT_FALSE(r.runText(line, "bad.scn")) << line;
        EXPECT_TRUE(r.scriptError()) << line << ": " << out.str();
        // Searching backwards from position 0 can match only at the very start, so the output must
        // begin with the place of the fault.
        EXPECT_EQ(out.str().rfind("bad.scn:1: ", 0), 0u) << out.str();
    }
    EXPECT_EQ(store.readInt("Coins"), 0) << "nothing wrapped into the store";
}

TEST_F(ScenarioInputTest, DumpIsValidJsonWhateverTheTextsHold) {
    engine::Notices::clear();
    engine::Notices::post(std::string("broken.json: /name: \xff\xfe is no text"));
    std::ostringstream out;
    runner::ScenarioRunner r(*engine, &store, out);
    EXPECT_TRUE(r.runText("set \xc3\x28 5\ndump\n", "dump.scn")) << out.str();
    const auto dump = nlohmann::json::parse(out.str());
    // Neither byte can occur in UTF-8, so each becomes one replacement character, two in all.
    EXPECT_EQ(dump["notices"][0], "broken.json: /name: \xef\xbf\xbd\xef\xbf\xbd is no text");
    // The first byte promises a second that the bracket is not, so it alone is replaced and the
    // bracket stays in the key.
    EXPECT_EQ(dump["keys"]["\xef\xbf\xbd("], 5);
    engine::Notices::clear();
}

} // namespace
