// Mode and level selection, and the held load of the gameplay scene.

#include "game/menu/MainManager.h"

#include "engine/scene/Scenes.h"
#include "engine/ui/Button.h"
#include "game/menu/MenuSteps.h"
#include "game/record/LevelNumbering.h"
#include "game/record/PlayerRecord.h"
#include "game/ads/Ads_Manager.h"
#include "game/ads/CustomAdsManager.h"

#include <algorithm>

namespace game {

using menu::hide;
using menu::show;

namespace {
constexpr int kGameplayScene = 2;
constexpr double kLoadingSeconds = 5.0;
constexpr double kInterstitialDelay = 0.3;

void rotate(const engine::RefList<engine::SceneObject>& list) { CustomAdsManager::instance->switchAds(list); }
} // namespace

void MainManager::openModePanel() {
    hide(CarSelectionObjs[0]);
    hide(CarSelectionObjs[1]);
    show(modePanel);
    writeInt(keys::CurrentPlayer, currentPlayer);
    checkModeLocks();
    showFreeDrive();
    rotate(modeAds);
}

void MainManager::closeModePanel() {
    show(CarSelectionObjs[0]);
    show(CarSelectionObjs[1]);
    hide(modePanel);
}

// A level that cannot be played bars nothing: the progress counts on past
// it, so the next level (and a mode that starts after it) opens.
int MainManager::openingProgress() const {
    const int p = readInt(keys::LevelPlayed);
    const int past = progressPastUnplayable(p, levelBtns.count(), levelUnavailable);
    return std::max(p, past);
}

void MainManager::checkModeLocks() {
    const int p = openingProgress();
    if (p >= ModernUnlock) {
        hide(Modern_ModeLock);
        hide(ModernLock);
    }
    if (p >= ConeHurdlesUnlock) {
        hide(Cone_hurdleModeLock);
        hide(ExtremeLock);
    }
    if (p >= ChallengeUnlock) {
        hide(challangeModeLock);
        hide(ChallengeLock);
    }
}

void MainManager::selectClassicMode() { selectMode(modes::Classic, 2, 1); }
void MainManager::selectModernMode() { selectMode(modes::Modern, 3, ModernUnlock + 1); }
void MainManager::select_HurdleMode() { selectMode(modes::ConeHurdles, 4, ConeHurdlesUnlock + 1); }
void MainManager::selectChallangeMode() { selectMode(modes::Challenge, 5, ChallengeUnlock + 1); }

void MainManager::toggleFreeDrive() {
    playClick();
    freeDrive = !freeDrive;
    showFreeDrive();
}

void MainManager::showFreeDrive() {
    if (freeDriveTxt) freeDriveTxt->text = freeDrive ? "ON: CHOOSE A LOT" : "OFF";
}

void MainManager::selectMode(int mode, int grid, int firstLevel) {
    if (freeDrive) {
        // Straight to the lot of the furthest level open in the mode (its
        // first level is open as soon as the mode is), passing over a level
        // that cannot be played.
        const BandCounts bands{classicLevelCount, modernLevelCount, ConeHurdels_LevelCount, challange_LevelCount};
        int level = std::clamp(readInt(keys::LevelPlayed) + 1, firstLevel, bandEnd(bands, mode));
        while (level > firstLevel && levelUnavailable && levelUnavailable(level)) --level;
        writeInt(keys::Mode, mode);
        selectedMode = mode;
        temp = level;
        writeInt(keys::LEVELNUMBER, level);
        hide(modePanel);
        enableLoadingPanel();
        return;
    }
    hide(modePanel);
    show(LevelSelectionObjs[0]);
    for (int g = 2; g <= 5; ++g) LevelSelectionObjs[g]->setActive(g == grid);
    writeInt(keys::Mode, mode);
    selectedMode = mode;
    setLevelPanel();
    // The first level of a mode is playable as soon as the mode is open.
    if (firstLevel > 1) {
        hide(levelLocks[firstLevel - 2]);
        show(levelBtns[firstLevel - 1]);
    }
}

MainManager::ObjectList* MainManager::pagesOfSelectedMode() {
    switch (selectedMode) {
    case modes::Classic: return &mode1LevelPanel;
    case modes::Modern: return &mode2LevelPanel;
    case modes::ConeHurdles: return &mode3LevelPanel;
    case modes::Challenge: return &mode4LevelPanel;
    default: return nullptr;
    }
}

void MainManager::setLevelPanel() {
    levelPanelIndex = 0;
    show(levelNextBtn);
    hide(levelPreviousBtn);
    if (ObjectList* pages = pagesOfSelectedMode()) showLevelPanel(*pages);
    rotate(levelAds);
}

void MainManager::showLevelPanel(ObjectList& pages) {
    menu::hideAll(pages);
    show(pages[levelPanelIndex]);
}

void MainManager::showNextLevelPanel() {
    ObjectList* pages = pagesOfSelectedMode();
    if (!pages) return;
    const int last = pages->count() - 1;
    if (levelPanelIndex < last) {
        show(levelPreviousBtn);
        ++levelPanelIndex;
        if (levelPanelIndex == last) hide(levelNextBtn);
    }
    showLevelPanel(*pages);
}

void MainManager::showPreviousLevelPanel() {
    ObjectList* pages = pagesOfSelectedMode();
    if (!pages) return;
    if (levelPanelIndex > 0) {
        show(levelNextBtn);
        --levelPanelIndex;
        if (levelPanelIndex == 0) hide(levelPreviousBtn);
    }
    showLevelPanel(*pages);
}

void MainManager::checkLocks() {
    // A record from a build with more levels may hold a progress past this
    // grid; it then opens every level here instead of failing half-way.
    const int p = std::clamp(openingProgress(), 0, levelLocks.count());
    for (int i = 1; i < levelBtns.count(); ++i) hide(levelBtns[i]);
    for (int i = 0; i < p; ++i) {
        hide(levelLocks[i]);
        show(levelBtns[i]);
    }
    show(levelBtns[p]);
    menu::hideAll(levelEffects);
    show(levelEffects[p]);
    // The pad's focus comes to the level to play next.
    for (int i = 0; i < levelBtns.count(); ++i)
        if (auto* b = levelBtns[i]->get<engine::Button>()) b->mainAction = i == p;
}

void MainManager::SelectLevel(int Levelno) {
    playClick();
    temp = Levelno;
    writeInt(keys::LEVELNUMBER, Levelno);
    enableLoadingPanel();
}

void MainManager::enableLoadingPanel() {
    show(LevelSelectionObjs[1]);
    hide(LevelSelectionObjs[0]);
    sync = engine::Scenes::loadAsync(kGameplayScene);
    sync->allowSceneActivation = false;
    invoke("Loading", kLoadingSeconds);
    invoke("ShowInterstitialAd", kInterstitialDelay);
    if (Ads_Manager::Instance) {
        auto& ads = *Ads_Manager::Instance;
        ads.HideSmallPlexaBannerLevels();
        ads.HideSmallPlexaBanner();
        ads.ShowSmallBannerTopLeft();
        ads.ShowLargeBannerTopRight();
        ads.ShowLargePlexaBannerLoading();
        ads.ShowLargePlexaBannerBL();
    }
}

void MainManager::ShowInterstitialAd() {
    if (Ads_Manager::Instance) Ads_Manager::Instance->Show_Vantro_Plexa();
}

void MainManager::Loading() {
    if (Ads_Manager::Instance) Ads_Manager::Instance->HideLargePlexaBannerPanels();
    if (!sync) throw engine::MissingReference("no gameplay load to release");
    sync->allowSceneActivation = true;
}

} // namespace game
