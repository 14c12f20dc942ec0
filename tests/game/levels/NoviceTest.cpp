// The novice driver: a new player's hands on the same on-screen buttons as
// the autopilot's, late, slower and in short presses, and the same run again
// for the same seed (the difficulty table relies on it).

#include "GameplaySceneFixture.h"
#include "drive/Car.h"
#include "drive/PedalControl.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

struct Watched {
    bool parked = false;
    double firstPedal = -1;      // game seconds from the load to the first press of the accelerator
    float topSpeed = 0;          // km/h
    std::vector<int> steerPresses; // frames each press of a steering button lasted
    std::vector<glm::vec3> path;   // the car every half second
    int hits = 0;
};

class Novice : public testsupport::GameplaySceneFixture {
protected:
    // A fresh engine and clock for the next run, as the level measurer makes.
    void resetForNextRun() {
        clock.reset();
        engine.reset();
        engine::Ui::reset();
        game::resetRunStatics();
        drive::DriverInput::reset();
        engine::Input::reset();
        engine::Notices::clear();
        engine = std::make_unique<engine::Engine>();
        clock = std::make_unique<engine::ManualClock>(*engine);
    }

    // Plays `level` with the novice of `seed` (or the autopilot), watching
    // the buttons as a camera over the player's shoulder would.
    Watched watch(int level, std::optional<std::uint32_t> seed) {
        store.writeInt("LEVELNUMBER", level);
        engine->scenes().registerScene(2, "gameplay", [seed](engine::Scene& s) {
            auto& keeper = s.create("MusicKeeper");
            auto& music = keeper.add<engine::AudioSource>();
            music.clip = "music";
            music.music = true;
            keeper.add<game::Sound>().audio = keeper;
            if (seed) content::buildGameplaySceneWithNovice(s, *seed);
            else content::buildGameplaySceneWithAutopilot(s);
        });
        engine->scenes().loadNow(2);
        auto* pilot = autopilot();
        EXPECT_EQ(pilot->novice(), seed.has_value());
        auto pedal = [&](const char* name) {
            return scene().find(std::string("Canvas/Hud/Controls/DriveSet/") + name)->get<drive::PedalControl>();
        };
        drive::PedalControl* accelerator = pedal("Accelerator");
        drive::PedalControl* steer[2] = {gm().leftBtn->get<drive::PedalControl>(), gm().rightBtn->get<drive::PedalControl>()};
        Watched w;
        int held[2] = {0, 0};
        int frame = 0;
        const double start = engine::Time::time();
        clock->runUntil(
            [&] {
                if (accelerator->pressed() && w.firstPedal < 0) w.firstPedal = engine::Time::time() - start;
                for (int i = 0; i < 2; ++i) {
                    if (steer[i]->pressed()) {
                        ++held[i];
                    } else if (held[i] > 0) {
                        w.steerPresses.push_back(held[i]);
                        held[i] = 0;
                    }
                }
                engine::SceneObject* player = gm().Player.tryGet();
                if (auto* car = player ? player->get<drive::Car>() : nullptr) {
                    w.topSpeed = std::max(w.topSpeed, std::abs(car->speedKmh()));
                    if (++frame % 30 == 0) w.path.push_back(player->transform().position());
                }
                return game::Complete::COMPLETE || game::Crash::FAIL || pilot->state() == content::Autopilot::State::Stuck;
            },
            180.0);
        w.parked = game::Complete::COMPLETE;
        w.hits = game::Crash::failIndex;
        EXPECT_NE(pilot->state(), content::Autopilot::State::Stuck) << pilot->describe();
        return w;
    }
};

TEST_F(Novice, ParksTheFirstLevelLateOnThePedalAndSlower) {
    const Watched sure = watch(1, std::nullopt);
    resetForNextRun();
    const Watched novice = watch(1, 7u);
    ASSERT_TRUE(sure.parked);
    ASSERT_TRUE(novice.parked);
    ASSERT_GE(sure.firstPedal, 0);
    // About a quarter of a second to react to the same moment.
    EXPECT_GE(novice.firstPedal - sure.firstPedal, 0.19) << sure.firstPedal << " then " << novice.firstPedal;
    EXPECT_LE(novice.firstPedal - sure.firstPedal, 0.35) << sure.firstPedal << " then " << novice.firstPedal;
    EXPECT_LT(novice.topSpeed, 0.85f * sure.topSpeed) << sure.topSpeed << " km/h then " << novice.topSpeed;
}

TEST_F(Novice, SteersInShortPressesWhereTheAutopilotFlicksFrameByFrame) {
    const Watched sure = watch(5, std::nullopt);
    resetForNextRun();
    const Watched novice = watch(5, 3u);
    ASSERT_FALSE(novice.steerPresses.empty());
    // A tap lasts a tenth of a second or more (a frame of slack for the
    // frame the finger lands on).
    EXPECT_GE(*std::min_element(novice.steerPresses.begin(), novice.steerPresses.end()), 6);
    const auto flicks = std::count_if(sure.steerPresses.begin(), sure.steerPresses.end(), [](int n) { return n < 3; });
    EXPECT_GT(flicks, 10) << "the autopilot's own steering is no longer a flicker; this test shows nothing";
}

TEST_F(Novice, TheSameSeedDrivesTheSameRunAndAnotherSeedAnother) {
    const Watched a = watch(6, 11u);
    resetForNextRun();
    const Watched again = watch(6, 11u);
    resetForNextRun();
    const Watched other = watch(6, 12u);
    ASSERT_EQ(a.path.size(), again.path.size());
    for (std::size_t i = 0; i < a.path.size(); ++i) ASSERT_EQ(a.path[i], again.path[i]) << "half second " << i;
    EXPECT_EQ(a.hits, again.hits);
    EXPECT_NE(a.path, other.path);
}

} // namespace
