// Power loss at every write of a real game run.
//
// The whole game (boot, menu, levels 1 and 2, then four rounds of level 3
// from the menu with ten retries each, all driven by the autopilot, and a car
// bought with the coins) is played once on a recording store, which keeps every write the
// game makes. That run of writes is then replayed against the real save file
// through the power-loss VFS, with the game closed and started again twice on
// the way, and the power is cut at each of the disk writes it makes in turn:
// once dropping every write not yet synced, once tearing the last write.
// After each cut the next start opens the file as the disk holds it; it must
// be no corrupt file (nothing set aside, the integrity check passes), no
// acknowledged write lost, no record reset to nothing.

#include "../ads/HouseAdsRunFixture.h"

#include "content/gameplay/Autopilot.h"
#include "engine/core/Log.h"
#include "engine/core/Notices.h"
#include "runner/ScenarioRunner.h"
#include "sdk/store/SqliteStore.h"
#include "support/MenuWalk.h"
#include "support/PowerLossVfs.h"
#include "support/TempDir.h"

#include <sqlite3.h>

#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

namespace {

using testsupport::PowerLossVfs;

// Forwards to a memory store and keeps every write, in order.
class RecordingStore final : public platform::KeyValueStore {
public:
    // Reads are answered by the inner store, so the game sees its own earlier writes and plays on
    // as it would with a real save.
    std::int32_t readInt(std::string_view key) const override { return inner_.readInt(key); }
    void writeInt(std::string_view key, std::int32_t value) override {
        // The key is copied into a string because a string_view does not own its characters and
        // the list is used long after this call.
        writes.emplace_back(std::string(key), value);
        inner_.writeInt(key, value);
    }
    std::vector<std::pair<std::string, std::int32_t>> writes;

private:
    sdk::MemoryStore inner_;
};

// The findings of one sweep, added up over all its cuts. points is the number of disk writes at
// which the power was cut; the other fields should stay 0, apart from notices, which is only
// reported.
struct Tally {
    int points = 0;
    int corrupt = 0;
    int lost = 0;
    int resets = 0;
    int notices = 0;
};

// Opens the save directly through SQLite, read-only, and returns the first row of its integrity
// check: "ok" for a sound file, otherwise a description of the first problem. If opening,
// preparing or stepping fails, "cannot open" is returned.
std::string integrity(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        // The statement must be finalized before the connection is closed, or sqlite3_close
        // refuses with a busy error. Both calls accept null, so they also cover the failed paths;
        // a failed open can still leave a handle to close.
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return result;
}

class SavePowerLossTest : public testsupport::HouseAdsRunFixture {
protected:
    void SetUp() override {
        HouseAdsRunFixture::SetUp();
        settings.localAds.loadDelaySeconds = 0.2;
        settings.localAds.interstitialCloseDelaySeconds = 0.5;
        settings.localAds.videoSeconds = 2.0;
        settings.localAds.failLoads = true; // no breaks over the panels
        settings.localAds.failVideos = true;
        startServices(false);
        // Plugged in before playTheGame loads the boot scene, so the first-run defaults are
        // recorded along with the later writes.
        platform::Services::setStore(&recording);
        // Scene 2 gets the autopilot build because the script only taps panels and never drives;
        // without it no level would reach its complete panel.
        engine->scenes().registerScene(2, "gameplay", content::buildGameplaySceneWithAutopilot);
    }

    // The writes of a first start, levels 1 and 2, four rounds of level 3
    // from the menu with ten retries each, and a car bought with the coins.
    void playTheGame() {
        load(content::buildBootScene, 0);
        // Each completion panel waits half a second before its button is tapped.
        const std::string retry =
            "tap CompletePanel/Card/Buttons/Retry\nwait 4.2\nwait-until-shown CompletePanel 60\nwait 0.5\n";
        const std::string toMenu = "tap CompletePanel/Card/Buttons/Menu\nwait-until-scene 1 2\nwait 0.5\n";
        std::string script = "\n" + testsupport::bootToMainMenu() + testsupport::menuWalkToLevel(1) +
                             "wait-until-scene 2 6\nwait-until-shown CompletePanel 60\nexpect-key Coins 50\nwait 0.5\n"
                             "tap CompletePanel/Card/Buttons/Next\nwait 4.2\nwait-until-shown CompletePanel 60\n"
                             "expect-key LevelPlayed 2\nwait 0.5\n" +
                             toMenu;
        const int coinsAfterRound[] = {650, 1200, 1750, 2300};
        for (int round = 1; round <= 4; ++round) {
            script += "# round " + std::to_string(round) + ": level 3 from the menu, then ten retries\n" +
                      testsupport::menuWalkToLevel(3) + "wait-until-scene 2 6\nwait-until-shown CompletePanel 60\nwait 0.5\n";
            for (int i = 0; i < 10; ++i) script += retry;
            script += "expect-key Coins " + std::to_string(coinsAfterRound[round - 1]) + "\n" + toMenu;
        }
        script += R"(# a car bought with the coins, and chosen
tap MainMenu/Play
tap CarSelection/Next
tap CarSelection/Buy
expect-key Car1 1
expect-key Coins 1800
tap CarSelection/Select
expect-key CurrentPlayer 1
)";
        std::ostringstream out;
        runner::ScenarioRunner run(*engine, &recording, out);
        ASSERT_TRUE(run.runText(script, "power-loss.scn"))
            << out.str();
    }

    // Replays the writes on a save in `folder`, the game starting again
    // before the writes numbered in `restarts`. With a cut set on `vfs`,
    // stops at the write the power went out in: `acked` holds what was
    // acknowledged before, `inflight` the write under way.
    void replay(const std::filesystem::path& folder, PowerLossVfs& vfs, std::map<std::string, std::int32_t>& acked,
                std::optional<std::pair<std::string, std::int32_t>>& inflight) {
        auto store = std::make_unique<sdk::SqliteStore>(folder);
        // Opening the store can write to disk too, so the power may be out before the first
        // recorded write; the loop then does not run at all.
        for (std::size_t i = 0; i < recording.writes.size() && !vfs.powerCut(); ++i) {
            // The restarts fall at one third and two thirds of the list: with 60 writes, before
            // those at index 20 and 40.
            if (i == recording.writes.size() / 3 || i == 2 * recording.writes.size() / 3) {
                // The old store must be closed first. Assigning the new one directly would
                // construct it while the old one still had the file open.
                store.reset();
                // Closing and opening can each make disk writes, so the cut may fall in either. No
                // recorded write is under way then, and inflight stays empty.
                if (vfs.powerCut()) break;
                store = std::make_unique<sdk::SqliteStore>(folder);
                if (vfs.powerCut()) break;
            }
            const auto& [key, value] = recording.writes[i];
            store->writeInt(key, value);
            // A write that returned with the power still on counts as acknowledged and replaces
            // any earlier value of its key. One during which the power went out may or may not
            // have reached the disk, so it is kept apart.
            if (vfs.powerCut()) inflight = recording.writes[i];
            else acked[key] = value;
        }
        // The final close is part of the replay, so its disk writes are counted and cut like the
        // others.
        store.reset();
    }

    // First replays without a cut to learn how many disk writes the run makes, then replays once
    // for each of them with the power cut there. With 300 disk writes that is 301 replays, so a
    // longer script costs time twice over: more cuts, and longer replays.
    Tally sweep(PowerLossVfs::Cut how) {
        int points = 0;
        {
            testsupport::TempDir folder("power-loss");
            PowerLossVfs vfs;
            std::map<std::string, std::int32_t> acked;
            std::optional<std::pair<std::string, std::int32_t>> inflight;
            replay(folder.path(), vfs, acked, inflight);
            // Read after replay has returned, so that the writes made by the last close are
            // included.
            points = vfs.writes();
        }
        Tally t;
        t.points = points;
        for (int n = 1; n <= points; ++n) {
            SCOPED_TRACE("power cut at write " + std::to_string(n));
            // Each cut starts from an empty folder, so damage from one cannot show up in the next.
            testsupport::TempDir folder("power-loss");
            std::map<std::string, std::int32_t> acked;
            std::optional<std::pair<std::string, std::int32_t>> inflight;
            {
                PowerLossVfs vfs;
                // Set before replay opens the store, because the first disk writes may already
                // come from creating the file.
                vfs.cutPowerAt(n, how);
                replay(folder.path(), vfs, acked, inflight);
                // Fails if this replay made fewer disk writes than the counting one, which would
                // leave point n untested.
                EXPECT_TRUE(vfs.powerCut());
                // By now replay has closed its store. The disk is put back and the VFS goes out of
                // scope before the next start opens the file.
                vfs.restoreDisk();
            }
            // Drops what was reported while the power was out, so the notices counted below belong
            // to the next start.
            engine::Notices::clear();
            {
                sdk::SqliteStore next(folder.path());
                // The start fails the check if it moved the old file aside or cannot write to the
                // one it has; the notices are added to the failure to say why.
                if (!next.setAsidePath().empty() || next.status() != sdk::SqliteStore::Status::Writable) {
                    ++t.corrupt;
                    std::string why;
                    for (const auto& notice : engine::Notices::all()) why += notice + "\n";
                    ADD_FAILURE() << "the next start could not use the file: " << why;
                }
                int kept = 0;
                for (const auto& [key, value] : acked) {
                    const std::int32_t seen = next.readInt(key);
                    // For the key under way both values are right. If Coins was acknowledged as
                    // 100 and 150 was in flight, 100 and 150 both pass, while 50 counts as lost.
                    if (seen == value || (inflight && inflight->first == key && inflight->second == seen)) {
                        ++kept;
                    } else {
                        ++t.lost;
                        ADD_FAILURE() << key << " was acknowledged as " << value << " but reads " << seen;
                    }
                }
                // A reset means that something had been acknowledged and none of it is left. A cut
                // before the first acknowledged write cannot count as one.
                if (!acked.empty() && kept == 0) ++t.resets;
                t.notices += static_cast<int>(engine::Notices::all().size());
            }
            // Runs once the store of the next start is closed. A file that cannot be opened is not
            // counted here, as the start above has its own check for that. One cut can add to
            // corrupt in both places.
            const std::string check = integrity(folder / "save.db");
            if (check != "ok" && check != "cannot open") {
                ++t.corrupt;
                ADD_FAILURE() << "integrity check: " << check;
            }
            engine::Notices::clear();
        }
        return t;
    }

    // Filled once by playTheGame and only read afterwards, so every replay makes the same writes
    // in the same order.
    RecordingStore recording;
};

TEST_F(SavePowerLossTest, NoCutAtAnyWriteOfAGameRunLosesOrDamagesTheRecord) {
    playTheGame();
    // With an almost empty recording the sweeps would pass without testing much, so the test stops
    // here instead.
    ASSERT_GE(recording.writes.size(), 20u) << "the game run wrote too little to test";
    engine::Log::setSink([](engine::LogLevel, std::string_view) {}); // thousands of expected error lines
    const Tally dropped = sweep(PowerLossVfs::Cut::DropUnsynced);
    const Tally torn = sweep(PowerLossVfs::Cut::TearLast);
    engine::Log::setSink({});
    for (const auto& [name, t] : {std::pair{"unsynced writes dropped", dropped}, std::pair{"last write torn", torn}}) {
        std::cout << "power cut, " << name << ": " << t.points << " write points, " << t.corrupt << " corrupt files, " << t.lost
                  << " acknowledged writes lost, " << t.resets << " resets, " << t.notices << " notices at the next start\n";
        // Guards the sweep itself: zero losses mean little if only a few disk writes were ever
        // cut.
        EXPECT_GE(t.points, 100) << name;
        EXPECT_EQ(t.corrupt, 0) << name;
        EXPECT_EQ(t.lost, 0) << name;
        EXPECT_EQ(t.resets, 0) << name;
    }
    std::cout << recording.writes.size() << " writes of the game replayed\n";
}

} // namespace
