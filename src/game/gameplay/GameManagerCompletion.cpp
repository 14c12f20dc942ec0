/*
 * Takes a level from the parked car to the completion panel, the payout and the next scene load.
 * completeAnimation freezes play at once, records the progress and keeps the score in lastStars_,
 * while the enableComplete sequence it started waits, pays the coins and shows that score. For
 * doubling, doubleYourCoins only asks for a rewarded video, and videoFinished pays afterwards.
 * loadscene is the delayed reload that retry and next share.
 */
#include "game/gameplay/GameManager.h"

#include "engine/anim/ValueAnimation.h"
#include "engine/core/Guard.h"
#include "engine/input/Rumble.h"
#include "engine/scene/Scenes.h"
#include "game/menu/MainManager.h"
#include "game/common/Need.h"
#include "game/record/Coins.h"
#include "game/record/LevelNumbering.h"
#include "game/record/PlayerRecord.h"
#include "game/ads/Ads_Manager.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/car/CarControls.h"
#include "game/props/Crash.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>

#include <string>

namespace game {

namespace {
constexpr int kGameplayScene = 2;
} // namespace

// Parking is final: the car freezes, both gear selectors lock and the
// steering buttons and the parking hint go; progress is recorded last, only when all else worked.
void GameManager::completeAnimation() {
    engine::guard("GameManager.completeAnimation", [&] {
        setKinematic(true);
        // Only the colour is copied; parkingMat is shared, so whatever is drawn with it changes
        // too.
        need(parkingMat, "parkingMat").color = need(parkingGreenColor, "parkingGreenColor").color;
        // The gear selector now reads the completion panel's slider.
        component<CarControls>(object(), "CarControls").geraBox = gearSliderDemo;
        need(gearSliderDemo->object().parent(), "parent of gearSliderDemo").setActive(true);
        if (sfxOn()) {
            completesound->play();
            engine::Rumble::play(0.4f, 0.5); // a softer, longer one for parking
        }
        complete_Particle->setActive(true);
        // Started before the score exists: its first wait of 2 s leaves time for scorePark below
        // to set lastStars_.
        startSequence(enableComplete());
        component<engine::Image>(*rightBtn, "image").setEnabled(false);
        component<engine::Image>(*leftBtn, "image").setEnabled(false);
        gearSlider->interactable = false;
        // Entry 0 is not switched off. With four entries, 1 to 3 go off and entry 3 also loses its
        // image; the list must hold at least one entry.
        for (int i = 1; i < objstodeactive.count(); ++i) objstodeactive[i]->setActive(false);
        component<engine::Image>(*objstodeactive[objstodeactive.count() - 1], "image").setEnabled(false);
        gearSliderDemo->interactable = false;
        // The parking hint points at that slider: with it locked there is
        // nothing left to show.
        hands[4]->setActive(false);
        if (isControlChanged) restorePlayerScheme();
        checkLocks();
        lastStars_ = scorePark();
    });
}

// Counted from the start of the sequence: anim_Cam shows from 2 s to 3 s, then the coins are paid
// and the panel opens; the ads come at 3.2 s and the cameras go off at 3.3 s.
engine::Sequence GameManager::enableComplete() {
    co_await engine::seconds(2);
    anim_Cam->setActive(true);
    co_await engine::seconds(1);
    anim_Cam->setActive(false);
    gearSlider->interactable = false;
    complete_Particle->setActive(false);
    // Saturates rather than wrapping to a negative balance.
    const std::int32_t balance = addStoredCoins(levelCompleteCoins);
    coinsTxt->text = std::to_string(balance);
    engine::guard("GameManager.completion account", [&] {
        rewardTxt->text = "+" + std::to_string(levelCompleteCoins) + " coins";
        showScore(lastPark_, lastStars_);
    });
    GpPannels[2]->setActive(true);
    AnalyticsManager::analytics->levelCompleteAnalytics();
    co_await engine::seconds(0.2);
    if (Ads_Manager::Instance.alive()) {
        Ads_Manager& ads = *Ads_Manager::Instance;
        ads.ShowSmallBannerTopLeft();
        ads.ShowLargeBannerTopRight();
        ads.ShowSmallPlexaBannerLevels();
        ads.ShowLargePlexaBannerBL();
        ads.Show_Vantro_Plexa();
    }
    co_await engine::seconds(0.1);
    completeDummyPanel->setActive(false);
    drovik_Cam->setActive(false);
    completeCam->setActive(false);
}

void GameManager::checkLocks() {
    engine::guard("GameManager.checkLocks", [&] { recordLevelCompleted(currentLevel, MainManager::totalLevels); });
}

void GameManager::doubleYourCoins() {
    engine::guard("GameManager.doubleYourCoins", [&] {
        if (!Ads_Manager::Instance.alive()) return;
        Ads_Manager& ads = *Ads_Manager::Instance;
        if (ads.isRewardedReady()) {
            // Paid later through doubleCoinsReward when the video finishes.
            ads.ShowVantroRewardedVideoAd();
            return;
        }
        // While the warning shows, another press starts no second timer, so the first one's hide
        // cannot cut a new showing short.
        if (videoWarning->activeSelf()) return;
        videoWarning->setActive(true);
        component<engine::ValueAnimation>(*videoWarning, "value animation").restart();
        invoke("disableVideoWarning", 2);
    });
}

void GameManager::doubleCoinsReward() {
    engine::guard("GameManager.doubleCoinsReward", [&] {
        // Read before the doubling, so the text shows the real gain: going from 500 to 1000 gives
        // "+500".
        const std::int32_t before = readInt(keys::Coins);
        const std::int32_t doubled = doubleStoredCoins();
        coinsTxt->text = std::to_string(doubled);
        // One doubling per completion panel.
        doubleCoinsBtn->setActive(false);
        rewardTxt->text = "Coins doubled: +" + std::to_string(doubled - before);
    });
}

// With three stars and earned 2, entries 0 and 1 turn gold and entry 2 empty. Zero or less leaves
// all empty, and a number past the list lights them all.
void GameManager::showStars(int earned) {
    for (int i = 0; i < completeStars.count(); ++i) {
        auto& star = component<engine::Image>(*completeStars[i], "star image");
        const bool got = i < earned;
        star.symbol = got ? "star" : "star-empty";
        star.color = got ? starEarned : starMissed;
    }
}

void GameManager::disableVideoWarning() {
    engine::guard("GameManager.disableVideoWarning", [&] { videoWarning->setActive(false); });
}

// Takes no level number: the record decides which level is built after the reload.
engine::Sequence GameManager::loadscene() {
    co_await engine::seconds(4);
    engine::Scenes::load(kGameplayScene);
}

// Locks the main selector alone, where completeAnimation locks both.
void GameManager::carParked() {
    engine::guard("GameManager.carParked", [&] { gearSlider->interactable = false; });
}

bool GameManager::videoFinished() {
    if (!MainManager::store_video) doubleCoinsReward();
    return true;
}

bool GameManager::videoFailed() {
    videoWarning->setActive(true);
    return true;
}

} // namespace game
