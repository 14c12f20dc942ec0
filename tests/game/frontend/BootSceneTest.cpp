// The boot scene: the splash holds until 2.5 s of game time (longer only
// while the menu still loads), the ad manager starts at 0.5 s, and the
// music keeper stays one for the whole run.

#include "content/boot/BootScene.h"
#include "engine/scene/SceneManager.h"
#include "game/frontend/MenuFixture.h"
#include "game/ads/Ads_Manager.h"

#include <gtest/gtest.h>

namespace frontendtest {
namespace {

class Boot : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        // Offline: the ad manager's start-up then only notes that.
        device.reachable = platform::Device::Reachability::NotReachable;
        engine->scenes().registerScene(1, "menu", content::buildMenuScene);
        engine->scenes().registerScene(2, "gameplay stand-in", [](engine::Scene& s) { s.create("GameplayStandIn"); });
    }
    void boot() { load(content::buildBootScene, 0); }
    int active() { return engine->scenes().activeIndex(); }
    // Frames until the menu is active; the game time it took.
    double gameTimeUntilMenu() {
        const double t0 = engine::Time::time();
        EXPECT_TRUE(clock->runUntil([&] { return active() == 1; }, 30.0));
        return engine::Time::time() - t0;
    }
};

TEST_F(Boot, AFastMenuWaitsForTheSplashsTwoAndAHalfSeconds) {
    boot();
    clock->frames(1);
    EXPECT_DOUBLE_EQ(engine::Time::timeScale(), 1.0);
    clock->runGame(2.45);
    EXPECT_EQ(active(), 0) << "the menu took over before 2.5 s";
    EXPECT_TRUE(scene().find("Splash")->activeInHierarchy());
    const double rest = gameTimeUntilMenu();
    EXPECT_LT(rest, 0.1);
    EXPECT_NEAR(engine::Time::time(), 2.5 + 1.0 / 60, 1.0 / 60 + 1e-6);
}

TEST_F(Boot, ASlowMenuTakesOverAsSoonAsItHasLoaded) {
    engine->scenes().setMinimumLoadTime(1, 4.0);
    boot();
    clock->frames(1); // the load starts at the end of this frame
    clock->runReal(3.9);
    EXPECT_EQ(active(), 0);
    clock->runUntil([&] { return active() == 1; }, 1.0);
    EXPECT_EQ(active(), 1);
    EXPECT_NEAR(engine::Time::realtimeSinceStartup(), 4.0 + 1.0 / 60, 2.0 / 60);
}

TEST_F(Boot, FocusLostBehindTheSplashKeepsTheMenuSilentAndStillWhenItTakesOver) {
    boot();
    clock->runGame(1.0);
    engine->setFocus(false);
    clock->runUntil([&] { return active() == 1; }, 30.0);
    ASSERT_EQ(active(), 1);
    clock->frames(3); // the menu's first frames, in the background
    EXPECT_TRUE(engine::AudioListener::paused());
    EXPECT_DOUBLE_EQ(engine::Time::timeScale(), 0.0);
    engine->setFocus(true);
    EXPECT_FALSE(engine::AudioListener::paused());
    EXPECT_DOUBLE_EQ(engine::Time::timeScale(), 1.0);
}

TEST_F(Boot, TheAdManagerStartsAtHalfASecondNeverBefore) {
    boot();
    ASSERT_TRUE(game::Ads_Manager::Instance);
    game::Ads_Manager& ads = *game::Ads_Manager::Instance;
    EXPECT_EQ(device.sleepTimeout, platform::Device::SleepTimeout::Never) << "its wake-up ran at the boot";
    EXPECT_FALSE(ads.enabled());
    clock->frames(1); // the splash's start-up: the boot sequence begins
    clock->frames(29); // 0.483 s later
    EXPECT_FALSE(ads.enabled());
    EXPECT_FALSE(ads.started());
    clock->frames(1); // 0.5 s later: the deferred call switches it on
    EXPECT_TRUE(ads.enabled());
    EXPECT_FALSE(ads.started());
    clock->frames(1); // its start-up comes at the next frame
    EXPECT_TRUE(ads.started());
}

TEST_F(Boot, TheAdManagerAndTheMusicKeeperOutliveTheBoot) {
    boot();
    game::Sound* keeper = game::Sound::instance.get();
    game::Ads_Manager* ads = game::Ads_Manager::Instance.get();
    gameTimeUntilMenu();
    clock->runGame(0.3); // the menu's second step starts the music
    EXPECT_EQ(game::Sound::instance.get(), keeper);
    EXPECT_EQ(game::Ads_Manager::Instance.get(), ads);
    EXPECT_TRUE(ads->started());
    EXPECT_TRUE(musicPlaying());
}

TEST_F(Boot, TheMenusOwnMusicKeeperRemovesItselfAndTheMusicPlaysOn) {
    boot();
    game::Sound* keeper = game::Sound::instance.get();
    gameTimeUntilMenu();
    clock->runGame(0.3);
    ASSERT_TRUE(musicPlaying());
    const int plays = audio.playCount("music");

    // Back to the menu twice, as from a level.
    for (int visit = 0; visit < 2; ++visit) {
        engine->scenes().load(1);
        clock->frames(1);
        clock->runGame(0.3);
    }
    EXPECT_EQ(game::Sound::instance.get(), keeper);
    EXPECT_TRUE(musicPlaying());
    EXPECT_EQ(audio.playCount("music"), plays) << "the music restarted";
    for (const auto& e : audio.events()) EXPECT_FALSE(e.what == "stop" && e.clip == "music");

    int keepers = 0;
    engine->forEachLiveScene([&](engine::Scene& s) {
        for (const auto& o : s.objects())
            if (o->get<game::Sound>()) ++keepers;
    });
    EXPECT_EQ(keepers, 1);
}

} // namespace
} // namespace frontendtest
