/*
 * Runs the local ad service and the local video service on a manual clock, stepping real time to
 * just before and then up to or past each delay. Ad handlers are called on a thread other than the
 * test's, so they write to a locked recorder, and a test calls waitForNotifications before it
 * reads what was heard. Video results need no such wait: they are read as soon as the clock has
 * moved. The device and the recorder belong to the fixture and so outlive the services, which are
 * created inside the test bodies.
 */
#include "support/EngineFixture.h"

#include "engine/input/Input.h"
#include "engine/core/Scene.h"
#include "engine/ui/UiFocus.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "sdk/ads/LocalAdService.h"
#include "sdk/ads/LocalRewardedVideoService.h"
#include "sdk/device/FakeDevice.h"

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using platform::AdPosition;
using platform::AdSize;
using platform::ShowResult;

// What the service said, and from which thread.
struct Heard {
    // Guards events, which handlers append to from the service's thread while the test reads from
    // its own.
    std::mutex mutex;
    std::vector<std::string> events;
    // Atomic because a handler sets it before taking the lock. It stays set after the first call
    // from another thread, so it tells that some call came from there, not that all did.
    std::atomic<bool> offMainThread{false};
    // Taken when the fixture is built, which happens on the thread that runs the test.
    std::thread::id main = std::this_thread::get_id();
    // The handler keeps a pointer to this recorder and its own copy of the word, so the recorder
    // must live as long as a service may still call it.
    platform::AdHandler note(std::string what) {
        return [this, what] {
            if (std::this_thread::get_id() != main) offMainThread = true;
            std::lock_guard lock(mutex);
            events.push_back(what);
        };
    }
    // Hands out a copy, so the caller can compare it without holding the lock.
    std::vector<std::string> all() {
        std::lock_guard lock(mutex);
        return events;
    }
};

class LocalAdServiceTest : public testsupport::EngineFixture {
protected:
    // The three delays differ (1, 2 and 4 s), and the clock steps in the tests are worked out from
    // them: changing one here means changing those steps too.
    sdk::Settings::LocalAds options() const {
        sdk::Settings::LocalAds o;
        o.loadDelaySeconds = 1.0;
        o.interstitialCloseDelaySeconds = 2.0;
        o.videoSeconds = 4.0;
        return o;
    }
    // Only starts the load. The banner is neither loaded nor shown on return: the caller runs the
    // clock for the 1 s delay and calls showBanner itself, before or after.
    platform::BannerHandle loadBanner(sdk::LocalAdService& ads, AdSize size = AdSize::Banner,
                                      AdPosition at = AdPosition::TopRight) {
        auto b = ads.createBanner("unit", size, at);
        ads.setBannerHandlers(b, {heard.note("loaded"), heard.note("failed"), heard.note("left")});
        ads.loadBanner(b, {});
        return b;
    }
    // Presses an interface object the way a finger does.
    static void tap(const engine::SceneObject& o) {
        // The centre is worked out once, so the press and the release land on the same point.
        const auto c = engine::Ui::rectOf(o).centre();
        engine::Ui::pointerDown(1, c);
        engine::Ui::pointerUp(1, c);
    }
    void SetUp() override {
        EngineFixture::SetUp();
        load([](engine::Scene& s) {
            // A full-screen menu panel of the loaded scene, under the ads.
            auto& panel = s.create("MenuPanel");
            // Stretched over the whole screen and open to touches, so a touch that an ad lets
            // through lands on this panel; the banner test looks for its name.
            panel.add<engine::UiRect>().stretch();
            panel.add<engine::Image>().raycastTarget = true;
        });
    }
    sdk::FakeDevice device;
    Heard heard;
};

TEST_F(LocalAdServiceTest, ABannerLoadsAfterTheDelayOfRealTimeAndNotifiesFromItsOwnThread) {
    sdk::LocalAdService ads(device, options());
    auto b = loadBanner(ads);
    // Asked for before the load is done. The wish is remembered: bannerShown turns true once the
    // banner has loaded, without a second call.
    ads.showBanner(b);
    engine::Time::setTimeScale(0); // loading does not wait for game time
    // 0.95 s and then 0.05 s make up the 1.0 s load delay, so the first step ends just short of
    // it.
    clock->runReal(0.95);
    // Without this wait an empty list could merely mean that the other thread had not got round to
    // the handler yet.
    ads.waitForNotifications();
    EXPECT_TRUE(heard.all().empty());
    EXPECT_FALSE(ads.bannerShown(b)) << "nothing to show before it loaded";
    clock->runReal(0.05);
    ads.waitForNotifications();
    EXPECT_EQ(heard.all(), std::vector<std::string>{"loaded"});
    EXPECT_TRUE(heard.offMainThread);
    EXPECT_TRUE(ads.bannerShown(b));
    ads.hideBanner(b);
    EXPECT_FALSE(ads.bannerShown(b));
    // The time scale is global and would stay at 0 for later tests. The checks above are all
    // EXPECTs, so a failed one still gets here.
    engine::Time::setTimeScale(1);
}

TEST_F(LocalAdServiceTest, LoadsFailWhenTheSettingsSaySoOrTheDeviceIsOffline) {
    for (bool offline : {false, true}) {
        SCOPED_TRACE(offline ? "offline" : "fail_loads");
        auto o = options();
        // Each pass has a single cause of failure: first failLoads with the device reachable, then
        // failLoads off with the device offline.
        o.failLoads = !offline;
        device.reachable = offline ? platform::Device::Reachability::NotReachable
                                   : platform::Device::Reachability::ViaLocalNetwork;
        // The recorder belongs to the fixture, so the first pass's failures would otherwise be
        // counted in the second.
        heard.events.clear();
        sdk::LocalAdService ads(device, o);
        auto b = loadBanner(ads);
        auto i = ads.createInterstitial("unit");
        ads.setInterstitialHandlers(i, {heard.note("i-loaded"), heard.note("i-failed"), heard.note("i-closed"), {}});
        ads.loadInterstitial(i, {});
        ads.showBanner(b);
        clock->runReal(1.5);
        ads.waitForNotifications();
        EXPECT_EQ(heard.all(), (std::vector<std::string>{"failed", "i-failed"}));
        EXPECT_FALSE(ads.bannerShown(b));
        EXPECT_FALSE(ads.interstitialLoaded(i));
    }
}

TEST_F(LocalAdServiceTest, BannersAreMarkedHouseAdsDrawnOverTheSceneAndOutliveLoads) {
    sdk::LocalAdService ads(device, options());
    auto small = loadBanner(ads, AdSize::Banner, AdPosition::TopRight);
    auto rect = loadBanner(ads, AdSize::MediumRectangle, AdPosition::BottomLeft);
    ads.showBanner(small);
    ads.showBanner(rect);
    clock->runReal(1.0);
    auto* view = ads.bannerView(small);
    ASSERT_NE(view, nullptr);
    // Living in the persistent scene is what lets the banner survive the scene load at the end of
    // this test.
    EXPECT_EQ(&view->scene(), &engine->persistentScene());
    const auto r = engine::Ui::rectOf(*view);
    const auto screen = engine::Ui::screen();
    EXPECT_FLOAT_EQ(r.w, 320);
    EXPECT_FLOAT_EQ(r.h, 50);
    // In its corner, a few units off the edges so its whole frame shows:
    // flush, the outline along the edge fell off the screen.
    auto nearEdge = [](float gap) { return gap >= 3 && gap <= 12; };
    EXPECT_TRUE(nearEdge(screen.w - (r.x + r.w))) << r.x + r.w << " of " << screen.w;
    // The top banner's gap is its y, the lower one's is the screen height less y + h: y runs
    // downwards from the top.
    EXPECT_TRUE(nearEdge(r.y)) << r.y;
    const auto big = engine::Ui::rectOf(*ads.bannerView(rect));
    EXPECT_FLOAT_EQ(big.w, 300);
    EXPECT_FLOAT_EQ(big.h, 250);
    EXPECT_TRUE(nearEdge(big.x)) << big.x;
    EXPECT_TRUE(nearEdge(screen.h - (big.y + big.h))) << big.y + big.h << " of " << screen.h;
    ASSERT_NE(view->find("AdMark"), nullptr);
    EXPECT_EQ(view->find("AdMark")->get<engine::Text>()->text, "AD");
    EXPECT_FALSE(view->find("Headline")->get<engine::Text>()->text.empty());

    // Drawn over the scene's full-screen panel, but touches go through.
    const auto elements = engine::Ui::shownElements();
    // Gives an object's place in the list of shown elements, where a later place means drawn on
    // top, or -1 when it is not shown.
    auto at = [&](const engine::SceneObject* o) {
        for (std::size_t i = 0; i < elements.size(); ++i)
            if (elements[i].object == o) return static_cast<int>(i);
        return -1;
    };
    ASSERT_GE(at(view), 0);
    EXPECT_GT(at(view), at(engine->activeScene().find("MenuPanel")));
    EXPECT_EQ(engine::Ui::hitTest(r.centre())->name(), "MenuPanel");

    load([](engine::Scene& s) { s.create("Other"); }, 1);
    clock->frames(1);
    EXPECT_TRUE(ads.bannerShown(small));
}

TEST_F(LocalAdServiceTest, ADestroyedBannerGoesAndSaysNothingMore) {
    sdk::LocalAdService ads(device, options());
    auto b = loadBanner(ads);
    // Destroyed while its 1 s load is still running; the 2 s that follow go well past the moment
    // it would have reported.
    ads.destroyBanner(b);
    clock->runReal(2.0);
    ads.waitForNotifications();
    EXPECT_TRUE(heard.all().empty());
    EXPECT_EQ(ads.bannerView(b), nullptr);
    // No expectation follows: the check is that calls with a destroyed handle return without harm.
    ads.showBanner(b);
    ads.hideBanner(b);
}

TEST_F(LocalAdServiceTest, TheInterstitialShowsFullScreenWithALateCloseButtonAndReportsTheClose) {
    sdk::LocalAdService ads(device, options());
    auto i = ads.createInterstitial("unit");
    ads.setInterstitialHandlers(i, {heard.note("loaded"), heard.note("failed"), heard.note("closed"), {}});
    ads.loadInterstitial(i, {});
    ads.showInterstitial(i); // not loaded: nothing
    // The refused show creates no view, so the pointer is still null here.
    EXPECT_EQ(ads.interstitialView(), nullptr);
    clock->runReal(1.0);
    ASSERT_TRUE(ads.interstitialLoaded(i));

    ads.showInterstitial(i);
    auto* panel = ads.interstitialView();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->activeInHierarchy());
    EXPECT_FALSE(ads.interstitialLoaded(i)) << "an interstitial shows once";
    EXPECT_EQ(engine::Ui::hitTest(engine::Ui::screen().centre()), panel) << "it covers the game";
    // The button exists from the start but is inactive. It turns active 2.0 s after the show,
    // reached here in steps of 1.9 and 0.1 s.
    auto* close = panel->find("Close");
    EXPECT_FALSE(close->activeSelf());
    clock->runReal(1.9);
    EXPECT_FALSE(close->activeSelf());
    clock->runReal(0.1);
    ASSERT_TRUE(close->activeSelf());

    tap(*close);
    // The panel is gone as soon as the tap returns, while the "closed" handler runs on the other
    // thread and has to be waited for.
    EXPECT_FALSE(panel->activeSelf());
    ads.waitForNotifications();
    EXPECT_EQ(heard.all(), (std::vector<std::string>{"loaded", "closed"}));
    EXPECT_TRUE(heard.offMainThread);
}

TEST_F(LocalAdServiceTest, AHandlerThatDetachesItselfWhileRunningIsFine) {
    sdk::LocalAdService ads(device, options());
    auto b = ads.createBanner("unit", AdSize::Banner, AdPosition::Top);
    std::atomic<int> calls{0};
    // Replaces the handler that is running at that moment. A service that called it while holding
    // a lock setBannerHandlers needs could deadlock, and one that ran its only stored copy could
    // destroy it in mid-call.
    ads.setBannerHandlers(b, {[&] {
                                  ++calls;
                                  ads.setBannerHandlers(b, {});
                              },
                              {}, {}});
    ads.loadBanner(b, {});
    // The clock goes past the refresh as well, where a handler still attached could be called a
    // second time.
    clock->runReal(1.0 + sdk::LocalAdService::kRefreshSeconds + 0.1); // the load, then a refresh
    ads.waitForNotifications();
    EXPECT_EQ(calls, 1);
}

class LocalVideoTest : public LocalAdServiceTest {
protected:
    // A plain vector without a lock, unlike Heard: the tests read it right after moving the clock.
    std::vector<ShowResult> results;
    platform::ShowOptions recordResult() {
        return {[this](ShowResult r) { results.push_back(r); }};
    }
};

TEST_F(LocalVideoTest, AVideoIsReadyAfterTheDelayAndFinishesAfterItsCountdown) {
    sdk::LocalRewardedVideoService video(device, options());
    EXPECT_FALSE(video.isReady("rewardedVideo"));
    video.initialize("game", true);
    EXPECT_EQ(video.gameId(), "game");
    EXPECT_TRUE(video.testMode());
    // The load starts with initialize, and the 1 s delay counts from there.
    EXPECT_FALSE(video.isReady("rewardedVideo"));
    clock->runReal(1.0);
    ASSERT_TRUE(video.isReady("rewardedVideo"));

    video.show("rewardedVideo", recordResult());
    ASSERT_NE(video.view(), nullptr);
    EXPECT_TRUE(video.view()->activeInHierarchy());
    // Readiness is shared between placements: showing "rewardedVideo" makes "video" unready too.
    EXPECT_FALSE(video.isReady("video"));
    // 3.9 s is just short of the 4 s video; the next 0.2 s carry it to 4.1 s, past the end.
    clock->runReal(3.9);
    EXPECT_TRUE(results.empty());
    clock->runReal(0.2);
    EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Finished});
    EXPECT_FALSE(video.view()->activeSelf());
    EXPECT_FALSE(video.isReady("video")) << "the next video loads first";
    clock->runReal(1.0);
    EXPECT_TRUE(video.isReady("video"));
}

TEST_F(LocalVideoTest, OnlyAVideoThatReportsAResultPromisesAReward) {
    sdk::LocalRewardedVideoService video(device, options());
    video.initialize("game", true);
    clock->runReal(1.0);
    // Looks the text up afresh at each call because it changes as the video runs. It needs a view,
    // so call it only after a show.
    auto countdown = [&] { return video.view()->find("Countdown")->get<engine::Text>()->text; };
    video.show("video"); // a forced break: no result, nothing paid
    clock->runReal(1.0);
    EXPECT_EQ(countdown().find("Reward"), std::string::npos) << countdown();
    EXPECT_NE(countdown().find("back to the game in"), std::string::npos) << countdown();
    // Six seconds after the show: 4 s of video, 1 s to load the next one and 1 s to spare.
    clock->runReal(5.0);
    video.show("rewardedVideo", recordResult());
    clock->runReal(1.0);
    EXPECT_NE(countdown().find("Reward in"), std::string::npos) << countdown();
}

// An ad break's SKIP is part of the ad: a pad player's focus does not land
// on it by itself, only when they step to it with the d-pad.
TEST_F(LocalVideoTest, TheBreaksSkipTakesThePadsFocusOnlyFromADpadPress) {
    // Input and focus are static state shared with other tests, so they are cleared before and
    // after.
    engine::Input::reset();
    engine::UiFocus::reset();
    sdk::LocalRewardedVideoService video(device, options());
    video.initialize("game", false);
    clock->runReal(1.0);
    video.show("video");
    engine::Input::setPadButton(engine::PadButton::A, true); // the pad is in use
    clock->frames(1);
    engine::Input::setPadButton(engine::PadButton::A, false);
    // Neither the press of A, held for one frame, nor the three frames after its release may focus
    // or press SKIP.
    clock->frames(3);
    // The streamed message is evaluated only when the check fails, that is when focused() is not
    // null, so the path() call has an object to work on.
    EXPECT_EQ(engine::UiFocus::focused(), nullptr) << "the focus came to " << engine::UiFocus::focused()->path();
    EXPECT_TRUE(video.playing()) << "A skipped the break";
    engine::Input::setPadButton(engine::PadButton::DpadDown, true);
    clock->frames(1);
    engine::Input::setPadButton(engine::PadButton::DpadDown, false);
    clock->frames(1);
    ASSERT_NE(engine::UiFocus::focused(), nullptr);
    EXPECT_EQ(engine::UiFocus::focused(), video.view()->find("Skip"));
    engine::Input::reset();
    engine::UiFocus::reset();
}

TEST_F(LocalVideoTest, SkipFailAndOfflineResults) {
    auto o = options();
    {
        // Each block has a service of its own, so each starts with a fresh load and no view left
        // over from the block before.
        sdk::LocalRewardedVideoService video(device, o);
        video.initialize("game", false);
        clock->runReal(1.0);
        video.show("rewardedVideo", recordResult());
        clock->frames(1);
        tap(*video.view()->find("Skip"));
        clock->frames(1);
        EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Skipped});
    }
    results.clear();
    o.failVideos = true;
    {
        sdk::LocalRewardedVideoService video(device, o);
        video.initialize("game", false);
        clock->runReal(1.0);
        EXPECT_TRUE(video.isReady("rewardedVideo")) << "a failing video still looks ready";
        video.show("rewardedVideo", recordResult());
        EXPECT_TRUE(results.empty()) << "never from inside show";
        // The failure is delivered on the next frame, so the callback does not run before show has
        // returned to its caller.
        clock->frames(1);
        EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Failed});
        EXPECT_FALSE(video.playing());
    }
    results.clear();
    {
        // Takes fresh options, since o still has failVideos set.
        sdk::LocalRewardedVideoService video(device, options());
        video.initialize("game", false);
        clock->runReal(1.0);
        device.reachable = platform::Device::Reachability::NotReachable;
        // The load delay is over and the device went offline only afterwards, so the connection is
        // looked at when isReady is asked, not just when loading.
        EXPECT_FALSE(video.isReady("rewardedVideo"));
    }
}

} // namespace
