/*
 * Turns newly earned achievements into cards shown one after another. check() hands the earned
 * indices to the live toast, announce() queues them as one batch, and update() times the card and
 * calls showNext(). The card's active state doubles as the busy flag, so awake() hides it.
 */
#include "game/menu/AchievementToast.h"

#include "engine/time/Time.h"
#include "game/menu/MainManager.h"
#include "game/record/Achievements.h"

namespace game {

engine::Ref<AchievementToast> AchievementToast::instance;

std::vector<int> AchievementToast::check(int carCount) {
    AchievementFacts facts;
    facts.carCount = carCount;
    facts.bands = {MainManager::classicTotalLevel, MainManager::modernTotalLevel, MainManager::ConeHurdels_TotalLevel,
                   MainManager::challange_TotalLevel};
    const std::vector<int> earned = earnAchievements(facts);
    // Without a live toast the achievements are still earned and returned, only not announced.
    if (!earned.empty() && instance.alive()) instance->announce(earned);
    return earned;
}

void AchievementToast::awake() {
    instance = this;
    if (card) card->setActive(false);
}

void AchievementToast::announce(const std::vector<int>& earned) {
    if (earned.empty()) return;
    waiting_.push_back(earned);
    // While a card is up the batch just waits; update() reaches it when the time runs out.
    if (!card->activeSelf()) showNext();
}

void AchievementToast::showNext() {
    if (waiting_.empty()) {
        card->setActive(false);
        return;
    }
    // Copied, because pop_front destroys the queued element.
    const std::vector<int> together = waiting_.front();
    waiting_.pop_front();
    std::int32_t coins = 0;
    for (int i : together) coins += achievements().at(static_cast<std::size_t>(i)).coins;
    titleTxt->text = achievements().at(static_cast<std::size_t>(together.front())).title;
    // Three earned together show the first title with " + 2 MORE" and the coins of all three.
    if (together.size() > 1) titleTxt->text += " + " + std::to_string(together.size() - 1) + " MORE";
    coinsTxt->text = "+" + std::to_string(coins) + " coins on the awards screen";
    card->setActive(true);
    shownFor_ = 0;
}

void AchievementToast::update() {
    if (!card || !card->activeSelf()) return;
    // Unscaled time lets the card run out even while the game is frozen at scale 0.
    shownFor_ += engine::Time::unscaledDeltaTime();
    if (shownFor_ >= seconds) showNext();
}

} // namespace game
