// Car selection: the look card of an owned car, its paints and rim styles
// chosen, or bought with coins.

#include "game/menu/MainManager.h"

#include "game/menu/MenuSteps.h"
#include "game/record/CarLook.h"
#include "game/record/PlayerRecord.h"

namespace game {

using menu::hide;
using menu::show;

void MainManager::refreshCarLook() {
    if (showCarLook) showCarLook(currentPlayer);
}

void MainManager::openCarLook() {
    // The look card opens only for a car whose stored key reads 1; pickPaint and pickWheels make
    // the same test before they click, choose or spend.
    if (readInt(carKey(currentPlayer)) != 1) return;
    playClick();
    disableCarSpecs();
    hide(previousBtn);
    hide(nextBtn);
    hide(carLookOpenBtn);
    show(carLookPanel);
    show(carLookDoneBtn);
    refreshCarLook();
}

void MainManager::closeCarLook() {
    // Sampled before the panel is hidden. A call with the panel already closed stops after the
    // hiding, so it neither clicks nor brings the specs and arrows back.
    const bool wasOpen = carLookPanel && carLookPanel->activeSelf();
    if (carLookPanel) hide(carLookPanel);
    if (carLookDoneBtn) hide(carLookDoneBtn);
    if (!wasOpen) return;
    playClick();
    enableCarSpecs();
    setNavigationBtn();
    checkCarStatus();
}

void MainManager::pickPaint(int paint) {
    if (readInt(carKey(currentPlayer)) != 1) return;
    playClick();
    // A purchase is tried only when choosePaint returns false. An empty result from buyPaint
    // leaves currentCoins as it was, and the coin warning follows only for 1 to paintCount - 1:
    // paint 0 or an index outside the range ends silently.
    if (!choosePaint(currentPlayer, paint)) {
        if (const auto balance = buyPaint(currentPlayer, paint, currentCoins)) {
            currentCoins = *balance;
            setCoinsText();
            checkAchievements();
        } else if (paint > 0 && paint < paintCount) {
            warnNoCoins();
        }
    }
    refreshCarLook();
}

void MainManager::pickWheels(int style) {
    if (readInt(carKey(currentPlayer)) != 1) return;
    playClick();
    // Same order as in pickPaint: choose first, buy second, warn last.
    if (!chooseWheelStyle(currentPlayer, style)) {
        if (const auto balance = buyWheelStyle(currentPlayer, style, currentCoins)) {
            currentCoins = *balance;
            setCoinsText();
            checkAchievements();
        } else if (style > 0 && style < wheelStyleCount) {
            warnNoCoins();
        }
    }
    refreshCarLook();
}

} // namespace game
