// Car selection: browsing the car models, buying a car with coins.

#include "game/menu/MainManager.h"

#include "game/menu/MenuSteps.h"
#include "game/record/Coins.h"
#include "game/record/PlayerRecord.h"
#include "game/ads/Ads_Manager.h"
#include "game/ads/CustomAdsManager.h"

namespace game {

using menu::hide;
using menu::show;

namespace {
constexpr double kCoinsWarningSeconds = 1.5;
}

void MainManager::openCarSelection() {
    // A chosen car that is no longer offered (its tuning file broke) gives
    // way to the first car that is; the choice is stored only on "Select".
    if (static_cast<std::size_t>(currentPlayer) < carOffered.size() && !carOffered[static_cast<std::size_t>(currentPlayer)])
        currentPlayer = offeredCarFrom(-1, +1);
    activateCurrentCar();
    hide(mainMenu);
    show(CarSelectionObjs[0]);
    hide(main_cam);
    show(Car_sel_cam);
    setNavigationBtn();
    disableAllCarSpecs();
    enableCarSpecs();
    checkCarStatus();
    Ads_Manager::Instance->HideSmallPlexaBanner();
    Ads_Manager::Instance->ShowSmallPlexaBanner();
}

void MainManager::closeCarSelection() {
    closeCarLook();
    show(mainMenu);
    hide(CarSelectionObjs[0]);
    show(CarSelectionObjs[1]);
    show(main_cam);
    hide(Car_sel_cam);
    // Car 0 stands behind the main menu; the next "PLAY" returns to the car
    // last browsed.
    menu::hideAll(playerCars);
    show(playerCars[0]);
    CustomAdsManager::instance->switchAds(mainAds);
}

void MainManager::activateCurrentCar() {
    menu::hideAll(playerCars);
    show(playerCars[currentPlayer]);
    refreshCarLook();
}

// The next car offered from `from` in the direction of `step`; `from` when there is none.
int MainManager::offeredCarFrom(int from, int step) const {
    for (int i = from + step; i >= 0 && i < playerCars.count(); i += step)
        if (static_cast<std::size_t>(i) >= carOffered.size() || carOffered[static_cast<std::size_t>(i)]) return i;
    return from;
}

void MainManager::setNavigationBtn() {
    show(previousBtn);
    show(nextBtn);
    if (offeredCarFrom(currentPlayer, -1) == currentPlayer) hide(previousBtn);
    if (offeredCarFrom(currentPlayer, +1) == currentPlayer) hide(nextBtn);
}

void MainManager::disableAllCarSpecs() { menu::hideAll(carSpecs); }

void MainManager::enableCarSpecs() {
    show(carSpecs[currentPlayer]);
    menu::restartAnimation(carSpecs[currentPlayer]);
}

void MainManager::disableCarSpecs() { hide(carSpecs[currentPlayer]); }

void MainManager::checkCarStatus() {
    if (readInt(carKey(currentPlayer)) == 1) {
        show(selectBtn);
        hide(buyBtn);
        if (carLookOpenBtn && !(carLookPanel && carLookPanel->activeSelf())) show(carLookOpenBtn);
    } else {
        hide(selectBtn);
        show(buyBtn);
        if (carLookOpenBtn) hide(carLookOpenBtn);
        purchaseCarTxt->text = std::to_string(carPrice.at(static_cast<std::size_t>(currentPlayer))) + " Coins";
    }
}

void MainManager::nextCar() { switchCar(+1); }
void MainManager::previosuCar() { switchCar(-1); }

void MainManager::switchCar(int step) {
    const int to = offeredCarFrom(currentPlayer, step);
    if (to == currentPlayer) return;
    disableCarSpecs();
    currentPlayer = to;
    enableCarSpecs();
    activateCurrentCar();
    setNavigationBtn();
    checkCarStatus();
    // Follows the music switch, not the effects switch.
    if (readInt(keys::sound) == 1) next_pre_audio->play();
}

void MainManager::buyCar() {
    const std::int32_t price = carPrice.at(static_cast<std::size_t>(currentPlayer));
    if (const auto balance = buyWithHeldCoins(currentCoins, price)) {
        currentCoins = *balance;
        setCoinsText();
        writeInt(carKey(currentPlayer), 1);
        checkCarStatus();
        checkAchievements();
    } else {
        warnNoCoins();
    }
}

void MainManager::warnNoCoins() {
    if (noCoinsWarning->activeSelf()) return;
    show(noCoinsWarning);
    invoke("closeCoinsWarning", kCoinsWarningSeconds);
}

void MainManager::closeCoinsWarning() { hide(noCoinsWarning); }

} // namespace game
