// The achievements screen, and earning achievements on what the menu changes.

#include "game/menu/MainManager.h"

#include "game/menu/AchievementToast.h"
#include "game/menu/MenuSteps.h"
#include "game/record/Achievements.h"
#include "game/record/PlayerRecord.h"

namespace game {

using menu::hide;
using menu::show;

// The screen is redrawn only when it exists and is open. showAchievements is tested because
// calling an empty std::function throws.
void MainManager::checkAchievements() {
    AchievementToast::check(playerCars.count());
    if (achievementsScreen && achievementsScreen->activeSelf() && showAchievements) showAchievements();
}

void MainManager::openAchievements() {
    playClick();
    // Earned before the screen is drawn, so new ones already appear on it.
    checkAchievements();
    hide(mainMenu);
    show(achievementsScreen);
    achievementPage = 0;
    showAchievementPage();
    if (showAchievements) showAchievements();
}

void MainManager::closeAchievements() {
    playClick();
    hide(achievementsScreen);
    show(mainMenu);
}

void MainManager::showAchievementPage() {
    menu::hideAll(achievementPages);
    show(achievementPages[achievementPage]);
    // With three pages, page 0 shows only next, page 1 both and page 2 only previous; a single
    // page shows neither.
    if (achievementPage > 0) show(achievementPreviousBtn);
    else hide(achievementPreviousBtn);
    if (achievementPage < achievementPages.count() - 1) show(achievementNextBtn);
    else hide(achievementNextBtn);
}

void MainManager::nextAchievementPage() {
    // Tested before the click, so a press at the last page is silent.
    if (achievementPage >= achievementPages.count() - 1) return;
    playClick();
    ++achievementPage;
    showAchievementPage();
}

void MainManager::previousAchievementPage() {
    if (achievementPage <= 0) return;
    playClick();
    --achievementPage;
    showAchievementPage();
}

void MainManager::claimAchievement(int index) {
    playClick();
    // Only a payment above zero changes the balance, which is then read back from the record.
    if (collectAchievement(index) > 0) {
        currentCoins = readInt(keys::Coins);
        setCoinsText();
        checkAchievements(); // the coins may meet another
    }
    // Redraws even when nothing was paid.
    if (showAchievements) showAchievements();
}

} // namespace game
