/*
 * Checks how level events are named and sent, and how they are kept on disk. The fixture puts an
 * in-memory store and a recording sink behind platform::Services, then loads a scene with one
 * AnalyticsManager. A test writes a level number to the store, calls the manager through its
 * static pointer and compares what the sink recorded. The last test goes round the manager and
 * reads back a real file.
 */
#include "support/EngineFixture.h"

#include "engine/core/Scene.h"
#include "platform/Services.h"
#include "sdk/analytics/JsonLinesAnalytics.h"
#include "sdk/store/MemoryStore.h"
#include "game/analytics/AnalyticsManager.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace {

class AnalyticsManagerTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        platform::Services::setStore(&store);
        platform::Services::setAnalytics(&sink);
        // Both services are in place before the scene loads, so the manager can already reach them
        // as it is created.
        load([](engine::Scene& s) { s.create("Analytics").add<game::AnalyticsManager>(); });
    }
    void TearDown() override {
        // Services was given pointers to members of this fixture, so they are dropped before those
        // members are destroyed.
        platform::Services::reset();
        EngineFixture::TearDown();
    }
    sdk::MemoryStore store;
    sdk::RecordingAnalytics sink;
};

TEST_F(AnalyticsManagerTest, EventNamesCarryTheStoredLevelNumberAtTheMomentOfSending) {
    auto& a = *game::AnalyticsManager::analytics;
    a.levelStartAnalytics(); // never written: 0
    store.writeInt("LEVELNUMBER", 12);
    a.levelStartAnalytics();
    a.levelCompleteAnalytics();
    a.levelFailAnalytics();
    store.writeInt("LEVELNUMBER", 13); // "next" writes the new number before the reload
    a.levelStartAnalytics();
    EXPECT_EQ(sink.events, (std::vector<std::string>{"LevelStart0", "LevelStart12", "LevelComplete12", "LevelFail12",
                                                     "LevelStart13"}));
}

TEST_F(AnalyticsManagerTest, WithoutAServiceTheEventIsDroppedQuietly) {
    platform::Services::setAnalytics(nullptr);
    EXPECT_NO_THROW(game::AnalyticsManager::analytics->levelStartAnalytics());
}

TEST(JsonLinesAnalytics, AppendsOneTimestampedObjectPerEventAcrossRuns) {
    const auto dir = std::filesystem::temp_directory_path() / ("bp-analytics-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const auto file = dir / "events.jsonl";
    sdk::JsonLinesAnalytics(file).logEvent("LevelStart7");
    // A second writer on the same path plays the part of a second run: it has to append, or only
    // one line would be left.
    sdk::JsonLinesAnalytics(file).logEvent("LevelFail7");
    std::ifstream in(file);
    std::vector<nlohmann::json> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(nlohmann::json::parse(l));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "LevelStart7");
    EXPECT_EQ(lines[1]["event"], "LevelFail7");
    // 10 characters of date, the T, 8 of time and the Z make 20.
    EXPECT_EQ(lines[1]["time"].get<std::string>().size(), 20u); // 2026-12-23T05:01:02Z
    std::filesystem::remove_all(dir);
}

} // namespace
