// Car selection: browsing, the select and buy buttons, buying with coins.

#include "content/cars/CarCatalog.h"
#include "engine/anim/ValueAnimation.h"
#include "engine/core/Notices.h"
#include "game/frontend/MenuFixture.h"
#include "support/Fingers.h"

#include <gtest/gtest.h>

namespace frontendtest {
namespace {

// Walks through car selection with the menu's commands and methods, then checks the panels, the
// stored record and the recorded sounds. SetUp() fills the record but leaves the menu closed, so a
// test can add keys of its own before openMenu() starts the menu on them. PLAY opens the selection
// at a car, and nextCar() and previosuCar() move from there. Buying sets the car's own key to 1,
// while SelectCar stores the choice in CurrentPlayer. Prices and the number of cars come from the
// shipped catalog, so expected values follow it.
class MenuCars : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        store.writeInt("GAMESTART", 1);
        store.writeInt("sound", 1);
        store.writeInt("sfx", 1);
        store.writeInt("Car0", 1);
    }
    int price(int car) const { return content::CarCatalog::shipped().at(car).price; }
    int carCount() const { return content::CarCatalog::shipped().count(); }
};

TEST_F(MenuCars, TheMenuShowsTheWholeCatalogWithItsPrices) {
    openMenu();
    auto& m = menu();
    ASSERT_GE(carCount(), 5);
    EXPECT_EQ(m.playerCars.count(), carCount());
    EXPECT_EQ(m.carSpecs.count(), carCount());
    // Fatal, unlike the two checks above, because the loop indexes carPrice by car and would run
    // past the end of a shorter list.
    ASSERT_EQ(static_cast<int>(m.carPrice.size()), carCount());
    for (int i = 0; i < carCount(); ++i) EXPECT_EQ(m.carPrice[static_cast<std::size_t>(i)], price(i));
    EXPECT_EQ(price(0), 0);
}

TEST_F(MenuCars, PlayShowsCarZeroWithSelectAndItsAnimatedSpecs) {
    openMenu();
    auto& m = menu();
    command("PLAY");
    EXPECT_TRUE(shown(m.CarSelectionObjs[0]));
    EXPECT_FALSE(shown(m.mainMenu));
    EXPECT_TRUE(shown(m.Car_sel_cam));
    EXPECT_FALSE(shown(m.main_cam));
    EXPECT_TRUE(shown(m.playerCars[0]));
    EXPECT_TRUE(shown(m.selectBtn));
    EXPECT_FALSE(shown(m.buyBtn));
    EXPECT_FALSE(m.previousBtn->activeSelf());
    EXPECT_TRUE(m.nextBtn->activeSelf());
    EXPECT_TRUE(shown(m.carSpecs[0]));
    EXPECT_TRUE(m.carSpecs[0]->get<engine::ValueAnimation>()->isPlaying());
    for (int i = 1; i < carCount(); ++i) EXPECT_FALSE(m.carSpecs[i]->activeSelf());
}

TEST_F(MenuCars, BrowsingShowsOneCarAtATimeAndHidesTheArrowsAtTheEnds) {
    openMenu();
    auto& m = menu();
    command("PLAY");
    // Counted after PLAY, so a sound made by opening the selection would not be mistaken for a
    // switch.
    const int switches = audio.playCount("gear");
    for (int i = 1; i < carCount(); ++i) {
        m.nextCar();
        for (int k = 0; k < carCount(); ++k) {
            EXPECT_EQ(m.playerCars[k]->activeSelf(), k == i) << i << "/" << k;
            EXPECT_EQ(m.carSpecs[k]->activeSelf(), k == i) << i << "/" << k;
        }
        EXPECT_TRUE(m.previousBtn->activeSelf());
        // The next arrow goes away only at the last car: with five cars it is on at 1, 2 and 3 and
        // off at 4.
        EXPECT_EQ(m.nextBtn->activeSelf(), i < carCount() - 1);
        // Not owned: the price on the buy button, no select.
        EXPECT_FALSE(m.selectBtn->activeSelf());
        EXPECT_TRUE(m.buyBtn->activeSelf());
        EXPECT_EQ(m.purchaseCarTxt->text, std::to_string(price(i)) + " Coins");
    }
    // One gear sound for each step. The loop starts at car 1 because PLAY already shows car 0, so
    // five cars make four sounds.
    EXPECT_EQ(audio.playCount("gear"), switches + carCount() - 1);
    // From the last car one step back gives index carCount() - 2, which is 3 when there are five
    // cars, and the next arrow returns.
    m.previosuCar();
    EXPECT_TRUE(m.nextBtn->activeSelf());
    EXPECT_TRUE(shown(m.playerCars[carCount() - 2]));
}

TEST_F(MenuCars, SwitchingCarsFollowsTheMusicSwitchNotTheEffectsSwitch) {
    // Only the music switch is turned off; "sfx" keeps the 1 from SetUp(), so the two switches
    // disagree and the test can tell which one counts.
    store.writeInt("sound", 0);
    openMenu();
    command("PLAY");
    const int clicksBefore = clicks();
    menu().nextCar();
    EXPECT_EQ(audio.playCount("gear"), 0);
    // The click shows that effects are still on, so the missing gear sound can only come from the
    // music switch.
    command("CSBACK");
    EXPECT_EQ(clicks(), clicksBefore + 1);
}

TEST_F(MenuCars, BackShowsCarZeroAndPlayReturnsToTheCarLastBrowsed) {
    openMenu();
    auto& m = menu();
    command("PLAY");
    m.nextCar();
    m.nextCar();
    command("CSBACK");
    EXPECT_TRUE(shown(m.mainMenu));
    EXPECT_TRUE(shown(m.main_cam));
    EXPECT_TRUE(shown(m.playerCars[0]));
    EXPECT_FALSE(m.playerCars[2]->activeSelf());
    // Browsing to car 2 is not a choice, so the record still names car 0 even though the menu
    // remembers the browsing position for the next PLAY.
    EXPECT_EQ(store.readInt("CurrentPlayer"), 0);
    command("PLAY");
    EXPECT_TRUE(shown(m.playerCars[2]));
}

TEST_F(MenuCars, ABalanceEqualToThePriceBuysTheCar) {
    // The boundary case: a balance of exactly the price is enough and leaves 0, so the test for
    // enough coins must accept equality.
    store.writeInt("Coins", price(1));
    openMenu();
    auto& m = menu();
    command("PLAY");
    m.nextCar();
    m.buyCar();
    EXPECT_EQ(store.readInt("Coins"), 0);
    EXPECT_EQ(m.coinsTxt->text, "0");
    EXPECT_EQ(store.readInt("Car1"), 1);
    EXPECT_TRUE(m.selectBtn->activeSelf());
    EXPECT_FALSE(m.buyBtn->activeSelf());
    EXPECT_FALSE(m.noCoinsWarning->activeSelf());
    // Bought is not chosen: the car becomes current only through select.
    EXPECT_EQ(store.readInt("CurrentPlayer"), 0);
}

TEST_F(MenuCars, OneCoinShortShowsTheWarningFor1Point5SecondsWithoutExtendingIt) {
    store.writeInt("Coins", price(1) - 1);
    openMenu();
    auto& m = menu();
    command("PLAY");
    m.nextCar();
    // Counted after the browsing, so a later difference could only come from buyCar(). A refused
    // purchase must not write anything, not even an unchanged balance.
    const auto writes = store.history().size();
    m.buyCar();
    EXPECT_TRUE(shown(m.noCoinsWarning));
    clock->runGame(1.0);
    m.buyCar(); // while it shows: nothing
    // The first press was 1.0 + 0.5 = 1.5 s ago, so the warning is due to go. Had the second press
    // restarted the timer, it would stay until 2.5 s.
    clock->runGame(0.5);
    EXPECT_FALSE(m.noCoinsWarning->activeSelf());
    EXPECT_EQ(store.history().size(), writes);
    EXPECT_EQ(m.coinsTxt->text, std::to_string(price(1) - 1));
    EXPECT_TRUE(m.buyBtn->activeSelf());
    m.buyCar(); // once it has gone, a new press shows it again
    EXPECT_TRUE(m.noCoinsWarning->activeSelf());
}

TEST_F(MenuCars, AnOwnedCarIsOnlyOwnedWhenItsKeyHoldsOne) {
    // A value of 2 tells a test for exactly 1 from a test for nonzero: car 1 must still be for
    // sale, while car 2 with its 1 can be selected.
    store.writeInt("Car1", 2);
    store.writeInt("Car2", 1);
    openMenu();
    auto& m = menu();
    command("PLAY");
    m.nextCar();
    EXPECT_TRUE(m.buyBtn->activeSelf());
    m.nextCar();
    EXPECT_TRUE(m.selectBtn->activeSelf());
    EXPECT_FALSE(m.buyBtn->activeSelf());
}

TEST_F(MenuCars, SelectingAnOwnedCarStoresItAndOpensTheModePanel) {
    store.writeInt("Car2", 1);
    openMenu();
    auto& m = menu();
    command("PLAY");
    m.nextCar();
    m.nextCar();
    command("SelectCar");
    EXPECT_EQ(store.readInt("CurrentPlayer"), 2);
    EXPECT_TRUE(shown(m.modePanel));
    EXPECT_FALSE(m.CarSelectionObjs[0]->activeSelf());
    EXPECT_FALSE(m.CarSelectionObjs[1]->activeSelf());
    EXPECT_TRUE(shown(m.main_cam));
    EXPECT_FALSE(shown(m.Car_sel_cam));

    // Going back from the modes returns to the car just selected, not to car 0, and swaps the
    // cameras again.
    command("modeBack");
    EXPECT_TRUE(shown(m.CarSelectionObjs[0]));
    EXPECT_TRUE(shown(m.playerCars[2]));
    EXPECT_TRUE(shown(m.Car_sel_cam));
    EXPECT_FALSE(shown(m.modePanel));
}

} // namespace
} // namespace frontendtest

namespace frontendtest {
namespace {

// Keeps the record of MenuCars, in which car 0 is owned, since car 0 is where the fallback lands.
class MenuStoredCar : public MenuCars {};

TEST_F(MenuStoredCar, ACarOutsideTheListFallsBackToTheFirstAndThePlayerIsTold) {
    // One index above the list and one below it, so a bounds check on one side only would fail a
    // round.
    for (int stored : {99, -3}) {
        SCOPED_TRACE(stored);
        // Notices are kept globally, so without clearing them the second round would also count
        // the notice of the first.
        engine::Notices::clear();
        store.writeInt("CurrentPlayer", stored);
        openMenu();
        ASSERT_EQ(engine::Notices::all().size(), 1u);
        EXPECT_NE(engine::Notices::all()[0].find("first car"), std::string::npos);
        EXPECT_TRUE(object("NoticeBoard/Card").activeInHierarchy());
        // The menu waits behind the notice's shade until OK.
        EXPECT_EQ(engine::Ui::hitTest(engine::Ui::rectOf(object("MainMenu/Play")).centre()), &object("NoticeBoard/Shade"));
        // The fallback is also written back, so the record no longer holds the bad index at the
        // next start.
        EXPECT_EQ(store.readInt("CurrentPlayer"), 0);
        // PLAY now shows a car to drive, and SELECT leads on to the modes.
        testsupport::Fingers fingers{*clock};
        // The notice has to be dismissed first, because its shade takes the touches meant for the
        // menu behind it.
        fingers.tap(object("NoticeBoard/Card/Ok"));
        EXPECT_FALSE(object("NoticeBoard/Card").activeInHierarchy());
        fingers.tap(object("MainMenu/Play"));
        EXPECT_TRUE(shown(menu().playerCars[0]));
        ASSERT_TRUE(shown(menu().selectBtn));
        fingers.tap(*menu().selectBtn);
        EXPECT_TRUE(object("ModePanel").activeInHierarchy());
        // Leaves this round's menu before the next round stores its own bad index and opens a new
        // one.
        engine->scenes().loadNow(0);
    }
}

} // namespace
} // namespace frontendtest
