/*
 * Checks how the analytics writer treats what it finds at its path: a file with a torn or whole
 * last line, an empty file, a link or a named pipe. Each case sets up the path in a temporary
 * directory, lets a writer log its events inside an inner block, and looks at the outcome once
 * that writer is destroyed. The second test also catches the engine's warnings through the global
 * log sink.
 */
#include "sdk/analytics/JsonLinesAnalytics.h"

#include "engine/core/Log.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <sstream>

namespace {

// A last line without a newline is still returned, and an empty or missing file gives no lines.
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
        // The events expected ahead of the new "GameStart", in file order.
        std::vector<std::string> keptEvents;
    };
    const std::string one = R"({"event":"LevelStart1","time":"2026-12-25T05:00:00Z"})";
    // What matters is whether the tail parses. Cut off at "LevelCom" it is dropped, leaving
    // LevelStart1 and GameStart; a whole object that lacks only its newline is kept and finished,
    // giving three lines.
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
        // The unnamed stream closes at the end of the statement, so the content is in the file
        // before the writer opens it.
        std::ofstream(file, std::ios::binary) << c.before;
        {
            sdk::JsonLinesAnalytics a(file);
            a.logEvent("GameStart");
        }
        const auto got = lines(file);
        ASSERT_EQ(got.size(), c.keptEvents.size() + 1);
        for (std::size_t i = 0; i < got.size(); ++i) {
            ASSERT_TRUE(nlohmann::json::accept(got[i])) << got[i];
            const auto event = nlohmann::json::parse(got[i]).at("event").get<std::string>();
            // With two kept events, indexes 0 and 1 are compared with them and index 2 must be
            // "GameStart".
            EXPECT_EQ(event, i < c.keptEvents.size() ? c.keptEvents[i] : "GameStart");
        }
    }
}

// The file sits beside the save and is written the same way: never through a
// link, never into a named pipe; the events are dropped and the log says why.
TEST(JsonLinesAnalytics, ALinkOrANamedPipeInItsPlaceIsLeftAloneAndNothingIsWrittenThrough) {
    testsupport::TempDir dir("analytics");
    testsupport::TempDir elsewhere("analytics-elsewhere");
    std::ofstream(elsewhere / "mine.txt", std::ios::binary) << "a file of the player's\n";
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        const char* words;
    };
    // The link to nothing shows whether the writer creates files through links: following it would
    // make made.jsonl. A pipe without a reader would normally block whoever opens it for writing.
    const Case cases[] = {
        {"a link to a file", [&](const auto& p) { std::filesystem::create_symlink(elsewhere / "mine.txt", p); },
         "it is a symbolic link, which is never followed"},
        {"a link to nothing", [&](const auto& p) { std::filesystem::create_symlink(elsewhere / "made.jsonl", p); },
         "it is a symbolic link, which is never followed"},
        {"a named pipe", [](const auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "it is a named pipe (FIFO), not a file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = dir / (std::string(c.name) + ".jsonl");
        c.make(file);
        std::vector<std::string> warnings;
        // The sink is global and refers to this pass's warnings, so it has to be reset before they
        // go out of scope.
        engine::Log::setSink([&](engine::LogLevel level, std::string_view line) {
            if (level == engine::LogLevel::Warning) warnings.emplace_back(line);
        });
        {
            sdk::JsonLinesAnalytics a(file);
            a.logEvent("GameStart");
            a.logEvent("LevelStart1");
        }
        engine::Log::setSink({});
        // Two events were dropped but only one warning is given: it comes once per writer, not
        // once per event.
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(file.string()), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(c.words), std::string::npos) << warnings[0];
    }
    // Looked at after all the cases, so a write through either link would show up here.
    EXPECT_EQ(lines(elsewhere / "mine.txt"), std::vector<std::string>{"a file of the player's"});
    EXPECT_FALSE(std::filesystem::exists(elsewhere / "made.jsonl"));
}

} // namespace
