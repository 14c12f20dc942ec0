// The rate panel and the coins-for-a-video offer.

#include "game/menu/MainManager.h"

#include "engine/ui/Button.h"
#include "game/menu/MenuSteps.h"
#include "game/record/Coins.h"
#include "game/record/PlayerRecord.h"
#include "platform/Device.h"
#include "platform/Services.h"
#include "game/ads/Ads_Manager.h"
#include "game/ads/CustomAdsManager.h"

namespace game {

using menu::hide;
using menu::show;

namespace {
constexpr double kVideoWarningSeconds = 1.5;
constexpr engine::Color kStarLit{1.0f, 0.80f, 0.10f, 1.0f};
constexpr engine::Color kStarUnlit{1.0f, 1.0f, 1.0f, 1.0f};
// Lowest star that leads to the store: 1 to 3 stars show thankuBtn, 4 or more show rateBtn.
constexpr int kRateThreshold = 4;
} // namespace

void MainManager::enableRatePanel() {
    show(ratePanel);
    CustomAdsManager::instance->switchAds(rate1);
    CustomAdsManager::instance->switchAds(rate2);
    menu::restartAnimation(rateAnimatedPanel);
    // With no star lit both buttons stay hidden, so the panel offers neither until a star is
    // clicked.
    setStarsUI(0);
}

void MainManager::setStarsUI(int index) {
    // index is a count, not a position: 3 lights stars 0, 1 and 2.
    for (int i = 0; i < stars.count(); ++i) stars[i]->color = i < index ? kStarLit : kStarUnlit;
    if (index <= 0) {
        hide(thankuBtn);
        hide(rateBtn);
    } else if (index < kRateThreshold) {
        show(thankuBtn);
        hide(rateBtn);
    } else {
        hide(thankuBtn);
        show(rateBtn);
    }
}

void MainManager::starClicked(int index) { setStarsUI(index); }

void MainManager::thankuClicked() {
    hide(ratePanel);
    rateBtnStatus();
}

void MainManager::rateClicked() {
    auto& device = platform::Services::device();
    // Rated only once the browser was really asked to open the page: a
    // refused address must not disable the rate button for good.
    if (device.internetReachable() && device.openUrl(storePageUrl)) {
        writeInt(keys::Rated, 1);
        rateBtnStatus();
    }
    hide(ratePanel);
}

void MainManager::closeRatePanel() { hide(ratePanel); }

// The button follows the stored flag: interactable until keys::Rated reads 1. An object without a
// Button throws instead of being skipped.
void MainManager::rateBtnStatus() {
    auto* button = rateEnabled->get<engine::Button>();
    if (!button) throw engine::MissingReference(rateEnabled->name() + " has no button");
    button->interactable = readInt(keys::Rated) != 1;
}

void MainManager::openCoinsPanel() {
    // An open panel is left alone, and store_video is not set a second time.
    if (coinsPanel->activeSelf()) return;
    show(coinsPanel);
    store_video = true;
}

void MainManager::closeCoinsPanel() { hide(coinsPanel); }

void MainManager::coinsOnVideo() {
    // No video is asked for while the warning is still on screen.
    if (!videoWarning->activeSelf() && Ads_Manager::Instance) Ads_Manager::Instance->ShowVantroRewardedVideoAd();
}

void MainManager::showVideoWarning() {
    show(videoWarning);
    // The warning closes itself after 1.5 s; the string has to match the name closeVideoWarning
    // answers to.
    invoke("closeVideoWarning", kVideoWarningSeconds);
}

void MainManager::closeVideoWarning() { hide(videoWarning); }

void MainManager::videoNotReady() { showVideoWarning(); }

// The result tells whether store_video was set, not whether coins were paid: with the panel closed
// it returns true and pays nothing.
bool MainManager::videoFinished() {
    if (!store_video) return false;
    if (coinsPanel && coinsPanel->activeSelf()) coinsRewardOnVideo();
    return true;
}

bool MainManager::videoFailed() {
    // activeInHierarchy is also false when a parent of the panel is hidden, so the warning appears
    // only where the panel itself can be seen.
    if (!coinsPanel || !coinsPanel->activeInHierarchy()) return false;
    showVideoWarning();
    return true;
}

void MainManager::coinsRewardOnVideo() {
    // addStoredCoins hands back the new total, which replaces currentCoins; adding to currentCoins
    // here as well would count the reward twice.
    currentCoins = addStoredCoins(videoOfferCoins);
    coinsTxt->text = std::to_string(currentCoins);
}

} // namespace game
