/*
 * Checks that the event log repairs its own tail. For each case a file is written as an
 * interrupted run might leave it, a logger is opened on it and logs one event, and the lines are
 * read back. There must be one line more than the events kept, and each line must parse as JSON by
 * itself.
 */
#include "sdk/analytics/JsonLinesAnalytics.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace {

std::vector<std::string> lines(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// A run cut short mid-line leaves a torn tail; the next start mends it
// before its first event, so every line stays one JSON object.
TEST(JsonLinesAnalytics, ATornLastLineIsMendedBeforeTheNextEvent) {
    struct Case {
        const char* name;
        std::string before;
        std::vector<std::string> keptEvents;
    };
    const std::string one = R"({"event":"LevelStart1","time":"2026-12-25T05:00:00Z"})";
    const Case cases[] = {
        {"fragment cut off", one + "\n" + R"({"event":"LevelCom)", {"LevelStart1"}},
        {"whole object finished", one + "\n" + R"({"event":"LevelComplete1","time":"x"})", {"LevelStart1", "LevelComplete1"}},
        {"only a fragment", R"({"ev)", {}},
        {"intact", one + "\n", {"LevelStart1"}},
        {"empty", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir("analytics");
        const auto file = dir / "analytics.jsonl";
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before the logger opens it.
        std::ofstream(file, std::ios::binary) << c.before;
        {
            // The inner scope destroys the logger before the file is read back.
            sdk::JsonLinesAnalytics a(file);
            a.logEvent("GameStart");
        }
        const auto got = lines(file);
        // A finished object that lacks only its newline is kept, so that case expects three lines;
        // the lone fragment is dropped and leaves GameStart alone.
        ASSERT_EQ(got.size(), c.keptEvents.size() + 1);
        for (std::size_t i = 0; i < got.size(); ++i) {
            ASSERT_TRUE(nlohmann::json::accept(got[i])) << got[i];
            const auto event = nlohmann::json::parse(got[i]).at("event").get<std::string>();
            EXPECT_EQ(event, i < c.keptEvents.size() ? c.keptEvents[i] : "GameStart");
        }
    }
}

} // namespace
