/*
 * Checks the rotation of promotion panels and the buttons that open their stores. SetUp builds one
 * manager and three lists of panels that live outside it; a test hands a list to switchAds(),
 * advances the manual clock in real seconds and compares the names of the panels still shown. Only
 * one list rotates at a time, and a list that is stopped or replaced keeps its current panel on
 * the screen.
 */
#include "support/EngineFixture.h"

#include "engine/core/Scene.h"
#include "engine/time/Time.h"
#include "platform/Services.h"
#include "sdk/device/FakeDevice.h"
#include "game/ads/CustomAdsManager.h"

#include <string>
#include <vector>

namespace {

using engine::RefList;
using engine::SceneObject;
using game::CustomAdsManager;

class CustomAdsManagerTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        platform::Services::setDevice(&device);
        load([this](engine::Scene& s) {
            auto& r = s.create("Promotions").add<CustomAdsManager>();
            r.bikeStoreUrl = "https://games.example/bike";
            r.tankStoreUrl = "https://games.example/tank";
            r.cycleStoreUrl = "https://games.example/cycle";
            r.shootingStoreUrl = "https://games.example/shooting";
            // The builder appends to the lists, so it is meant to run once per test; another load
            // would add a second set of panels.
            for (int i = 0; i < 3; ++i) main.push_back(&s.create("main" + std::to_string(i)));
            for (int i = 0; i < 2; ++i) other.push_back(&s.create("other" + std::to_string(i)));
            one.push_back(&s.create("single"));
        });
        // The instance is looked up after a frame, when the component has woken up and registered
        // itself.
        clock->frames(1);
        rotator = CustomAdsManager::instance.tryGet();
        ASSERT_NE(rotator, nullptr);
    }
    void TearDown() override {
        platform::Services::reset();
        EngineFixture::TearDown();
    }
    // "main1" style: the names of the shown panels of a list.
    static std::vector<std::string> shown(const RefList<SceneObject>& list) {
        std::vector<std::string> out;
        // Reads the panel's own flag and keeps the list's order, so comparing with a single name
        // also proves that the other panels are hidden.
        for (const auto& p : list)
            if (p->activeSelf()) out.push_back(p->name());
        return out;
    }
    using Names = std::vector<std::string>;

    sdk::FakeDevice device;
    CustomAdsManager* rotator = nullptr;
    RefList<SceneObject> main, other, one;
};

TEST_F(CustomAdsManagerTest, ShowsOnePanelAtATimeForThreeSecondsOfRealTimeEvenWhenPaused) {
    // Three real seconds are only 0.003 scaled seconds here, so a rotation that ran on game time
    // would still show the first panel at every check.
    engine::Time::setTimeScale(0.001); // the pause panel
    rotator->switchAds(main);
    EXPECT_EQ(shown(main), Names{"main0"}) << "the first panel shows in the same call";
    clock->runReal(2.9);
    EXPECT_EQ(shown(main), Names{"main0"});
    // 2.9 + 0.1 reaches the three seconds exactly; the checks on both sides pin the moment of the
    // change.
    clock->runReal(0.1);
    EXPECT_EQ(shown(main), Names{"main1"});
    clock->runReal(3.0);
    EXPECT_EQ(shown(main), Names{"main2"});
    clock->runReal(3.0);
    EXPECT_EQ(shown(main), Names{"main0"}) << "round again with no gap";
    EXPECT_TRUE(rotator->animating);
    // The scale is global to the engine, so it is put back before the test ends.
    engine::Time::setTimeScale(1);
}

TEST_F(CustomAdsManagerTest, AOnePanelListNeverLeavesTheScreen) {
    rotator->switchAds(one);
    for (int frame = 0; frame < 400; ++frame) {
        clock->frames(1);
        // Looked at after every frame because a list of one hands over to itself, and hiding the
        // panel before showing it again could leave a gap of a single frame.
        ASSERT_EQ(shown(one), Names{"single"}) << "frame " << frame;
    }
}

TEST_F(CustomAdsManagerTest, ASecondListStopsTheFirstWhoseShownPanelStays) {
    rotator->switchAds(main);
    // The first list is replaced while main0 is up. From here only `other` advances, reaching
    // other1 after three seconds, and main0 must be neither hidden nor moved on.
    rotator->switchAds(other); // the rating prompt's two lists
    clock->runReal(3.0);
    EXPECT_EQ(shown(main), Names{"main0"});
    EXPECT_EQ(shown(other), Names{"other1"});
    clock->runReal(6.0);
    EXPECT_EQ(shown(main), Names{"main0"});
}

TEST_F(CustomAdsManagerTest, SwitchingToTheRotatingListRestartsItFromTheFirstPanel) {
    rotator->switchAds(main);
    clock->runReal(3.0);
    ASSERT_EQ(shown(main), Names{"main1"});
    // The same list counts as a new start: main1 is hidden, main0 shows at once and gets its full
    // three seconds again.
    rotator->switchAds(main);
    EXPECT_EQ(shown(main), Names{"main0"});
    clock->runReal(3.0);
    EXPECT_EQ(shown(main), Names{"main1"});
}

TEST_F(CustomAdsManagerTest, StopLeavesTheShownPanelAndDoesNothingWhenIdle) {
    // Nothing has been started yet; the call at the end of the test repeats this for a rotation
    // that is already stopped.
    rotator->stopSwitchingAds();
    EXPECT_FALSE(rotator->animating);
    rotator->switchAds(main);
    clock->runReal(3.0);
    rotator->stopSwitchingAds();
    EXPECT_FALSE(rotator->animating);
    clock->runReal(9.0);
    EXPECT_EQ(shown(main), Names{"main1"});
    rotator->stopSwitchingAds();
}

TEST_F(CustomAdsManagerTest, AnEmptyListShowsNothingAndStartsNothing) {
    rotator->switchAds(main);
    // An empty list still ends the running rotation. Had it gone on, six seconds would have
    // brought main2, so main0 shows that it stopped.
    rotator->switchAds(RefList<SceneObject>{});
    EXPECT_FALSE(rotator->animating);
    clock->runReal(6.0);
    EXPECT_EQ(shown(main), Names{"main0"});
}

TEST_F(CustomAdsManagerTest, PromotionButtonsOpenTheirStoreOnlyWhenOnline) {
    device.reachable = platform::Device::Reachability::NotReachable;
    rotator->BikeAd();
    rotator->tankAd();
    // Both lists stay empty, so offline the device is not even asked to open a page.
    EXPECT_TRUE(device.openedUrls.empty());
    EXPECT_TRUE(device.refusedUrls.empty());

    // A mobile connection counts as being online.
    device.reachable = platform::Device::Reachability::ViaCarrierData;
    // Bound by name, as the panels' buttons are.
    for (const char* op : {"BikeAd", "tankAd", "cycleAd", "shootingAd"}) EXPECT_TRUE(rotator->callByName(op));
    // The order matches the calls, so two swapped addresses would be noticed. The names must match
    // the bindings letter for letter, including the capital in BikeAd; callByName() has to report
    // true for each.
    EXPECT_EQ(device.openedUrls, (Names{"https://games.example/bike", "https://games.example/tank",
                                        "https://games.example/cycle", "https://games.example/shooting"}));
}

} // namespace
