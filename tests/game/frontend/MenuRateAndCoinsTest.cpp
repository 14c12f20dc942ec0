// The rate panel and the coins-for-a-video panel.

#include "engine/anim/ValueAnimation.h"
#include "game/frontend/MenuFixture.h"
#include "platform/RewardedVideoService.h"

#include <gtest/gtest.h>

namespace frontendtest {
namespace {

// Tests the rate panel and the coins panel, from the pressed control to what is stored, opened
// outside or paid. The menu is already open when a test starts, so a test that needs a new menu
// start loads scene 1 again and runs its first frames. MenuRate calls the menu's methods directly.
// MenuVideo takes the whole route: the Watch button leads to the ad manager, which asks
// InstantVideos for a show, and the result reaches the menu on a later frame.
class MenuRate : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        openMenu();
    }
    int litStars() {
        int lit = 0;
        // A star counts as lit when its colour is anything but opaque white; the comparison adds 1
        // or 0.
        for (auto& star : menu().stars) lit += star->color != engine::Color{1, 1, 1, 1};
        return lit;
    }
    bool rateButtonUsable() { return menu().rateEnabled->get<engine::Button>()->interactable; }
};

TEST_F(MenuRate, OpeningShowsNoLitStarAndNeitherButtonWhateverWasChosenBefore) {
    auto& m = menu();
    command("RATE");
    // Five stars is the choice that leaves the most behind, so reopening has to clear all five as
    // well as the rating button.
    m.starClicked(5);
    m.closeRatePanel();
    command("RATE");
    EXPECT_TRUE(shown(m.ratePanel));
    EXPECT_TRUE(m.rateAnimatedPanel->get<engine::ValueAnimation>()->isPlaying());
    EXPECT_EQ(litStars(), 0);
    EXPECT_FALSE(m.thankuBtn->activeSelf());
    EXPECT_FALSE(m.rateBtn->activeSelf());
}

TEST_F(MenuRate, ThreeStarsOfferThanksFourOfferRatingAndTheChoiceCanChange) {
    auto& m = menu();
    command("RATE");
    struct Step {
        int stars;
        bool thanks, rate;
    };
    // The order crosses the border between 3 and 4 in both directions and also goes down, so stars
    // must be switched off again: from 5 to 1 leaves one lit, not five.
    for (Step s : {Step{3, true, false}, Step{4, false, true}, Step{2, true, false}, Step{5, false, true},
                   Step{1, true, false}}) {
        m.starClicked(s.stars);
        EXPECT_EQ(litStars(), s.stars);
        EXPECT_EQ(m.thankuBtn->activeSelf(), s.thanks) << s.stars;
        EXPECT_EQ(m.rateBtn->activeSelf(), s.rate) << s.stars;
    }
}

TEST_F(MenuRate, ThanksNeverMarksTheGameAsRated) {
    command("RATE");
    menu().starClicked(2);
    menu().thankuClicked();
    EXPECT_FALSE(shown(menu().ratePanel));
    EXPECT_EQ(store.readInt("Rated"), 0);
    EXPECT_TRUE(rateButtonUsable());
    EXPECT_TRUE(device.openedUrls.empty());
}

TEST_F(MenuRate, RatingWithInternetOpensTheStorePageAndDisablesTheButtonForGood) {
    command("RATE");
    menu().starClicked(5);
    menu().rateClicked();
    EXPECT_EQ(device.openedUrls, std::vector<std::string>{"https://store.example/baypark"});
    EXPECT_EQ(store.readInt("Rated"), 1);
    EXPECT_FALSE(rateButtonUsable());
    EXPECT_FALSE(shown(menu().ratePanel));

    // The new menu has to take the disabled state from the stored "Rated" value, since the button
    // itself is built again.
    engine->scenes().loadNow(1); // a later visit
    clock->frames(1);
    clock->runGame(0.25);
    EXPECT_FALSE(rateButtonUsable());
}

TEST_F(MenuRate, RatingWithoutInternetOnlyClosesThePanel) {
    device.reachable = platform::Device::Reachability::NotReachable;
    command("RATE");
    menu().starClicked(4);
    menu().rateClicked();
    EXPECT_FALSE(shown(menu().ratePanel));
    EXPECT_EQ(store.readInt("Rated"), 0);
    EXPECT_TRUE(rateButtonUsable());
}

TEST_F(MenuRate, ARefusedStoreAddressDoesNotCountAsRated) {
    auto settings = testSettings();
    // The usual page with http in place of https, which the device puts in its refused list
    // instead of opening.
    settings.links.storePage = "http://store.example/baypark";
    content::setFrontEndSettings(settings);
    // SetUp() has already opened a menu with the usual settings, so the scene is started again
    // with the changed ones in place.
    engine->scenes().loadNow(1);
    clock->frames(1);
    clock->runGame(0.25);
    command("RATE");
    menu().starClicked(5);
    menu().rateClicked();
    EXPECT_EQ(device.refusedUrls.size(), 1u);
    EXPECT_EQ(store.readInt("Rated"), 0);
    EXPECT_TRUE(rateButtonUsable());
    EXPECT_FALSE(shown(menu().ratePanel));
}

TEST_F(MenuRate, TheCoinsPanelRoutesVideosToTheMenuFromItsFirstOpeningOn) {
    auto& m = menu();
    EXPECT_FALSE(game::MainManager::store_video);
    m.openCoinsPanel();
    EXPECT_TRUE(shown(m.coinsPanel));
    EXPECT_TRUE(game::MainManager::store_video);
    m.closeCoinsPanel();
    EXPECT_FALSE(m.coinsPanel->activeSelf());
    EXPECT_TRUE(game::MainManager::store_video) << "stays set for the rest of the visit";

    engine->scenes().loadNow(1);
    // A single frame is enough here, because the flag is cleared in the menu's start-up and not in
    // its later second step.
    clock->frames(1);
    EXPECT_FALSE(game::MainManager::store_video) << "cleared by the next menu start";
}

TEST_F(MenuRate, EachFinishedVideoAddsAHundredToTheStoredAndShownBalance) {
    // Written after the menu has opened, so the reward must add to the stored balance and not to
    // one remembered from the start: 40 + 100 = 140, then 240.
    store.writeInt("Coins", 40);
    auto& m = menu();
    m.openCoinsPanel();
    m.coinsRewardOnVideo();
    EXPECT_EQ(store.readInt("Coins"), 140);
    EXPECT_EQ(m.coinsTxt->text, "140");
    m.coinsRewardOnVideo();
    EXPECT_EQ(store.readInt("Coins"), 240);
    EXPECT_EQ(m.coinsTxt->text, "240");
}

TEST_F(MenuRate, TheRewardHoldsAtTheLargestBalance) {
    // Only 47 below the largest 32-bit signed value. Adding 100 would overflow, so the balance has
    // to stop at 2147483647.
    store.writeInt("Coins", 2147483600);
    menu().coinsRewardOnVideo();
    EXPECT_EQ(store.readInt("Coins"), 2147483647);
}

TEST_F(MenuRate, TheVideoWarningShowsFor1Point5Seconds) {
    auto& m = menu();
    m.openCoinsPanel();
    m.showVideoWarning();
    EXPECT_TRUE(shown(m.videoWarning));
    clock->runGame(1.4);
    EXPECT_TRUE(shown(m.videoWarning));
    // 1.4 + 0.15 = 1.55 s, so the two checks enclose the 1.5 s limit from both sides.
    clock->runGame(0.15);
    EXPECT_FALSE(shown(m.videoWarning));
}

// A rewarded-video service whose "rewardedVideo" is ready when the test
// says so, and which finishes every show at once.
class InstantVideos final : public platform::RewardedVideoService {
public:
    bool ready = false;
    int shows = 0;
    bool isSupported() const override { return true; }
    bool isInitialized() const override { return true; }
    void initialize(std::string_view, bool) override {}
    // Any other placement is reported as not ready, so a request under a wrong name would never
    // lead to a show.
    bool isReady(std::string_view placement) const override { return ready && placement == "rewardedVideo"; }
    void show(std::string_view, platform::ShowOptions options) override {
        ++shows;
        // The callback runs inside show(), before it returns, so a caller gets its result while
        // still in its own call. An empty callback is skipped.
        if (options.resultCallback) options.resultCallback(platform::ShowResult::Finished);
    }
};

class MenuVideo : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        // Set before openMenu(), which creates the ad manager. The pointer stays valid to the end,
        // since the base TearDown() resets the services while this member still exists.
        platform::Services::setRewardedVideo(&videos);
        openMenu();
        menu().openCoinsPanel();
    }
    void watch() {
        // The panel's Watch button, pressed as a finger would.
        engine::SceneObject& button = object("Canvas/CoinsPanel/Card/Watch");
        const auto at = engine::Ui::rectOf(button).centre();
        // Down and up land on the same point in the middle of the button, so the pair counts as a
        // press on it.
        engine::Ui::pointerDown(1, at);
        engine::Ui::pointerUp(1, at);
        clock->frames(1); // the ad manager hands the result over on its frame
    }
    InstantVideos videos;
};

TEST_F(MenuVideo, AFinishedVideoOnTheCoinsPanelPaysAHundredThroughTheAdManager) {
    videos.ready = true;
    watch();
    EXPECT_EQ(videos.shows, 1);
    EXPECT_EQ(store.readInt("Coins"), 100);
    EXPECT_EQ(menu().coinsTxt->text, "100");
}

TEST_F(MenuVideo, NoVideoReadyShowsTheWarningAndNoRequestIsMadeWhileItIsUp) {
    watch();
    EXPECT_TRUE(shown(menu().videoWarning));
    // A video is now ready while the warning is still up, so the missing show must be due to the
    // warning and not to a lack of videos.
    videos.ready = true;
    clock->runGame(1.0);
    watch(); // still up: nothing
    EXPECT_EQ(videos.shows, 0);
    // Together with the 1.0 s before, more than 1.5 s have passed, so the warning is gone and the
    // next press may ask for a video.
    clock->runGame(0.6);
    EXPECT_FALSE(menu().videoWarning->activeSelf());
    watch();
    EXPECT_EQ(videos.shows, 1);
    EXPECT_EQ(store.readInt("Coins"), 100);
}

} // namespace
} // namespace frontendtest
