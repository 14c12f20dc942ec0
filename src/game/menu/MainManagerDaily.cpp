// The daily reward card at the first menu of a calendar day.

#include "game/menu/MainManager.h"

#include "game/menu/MenuSteps.h"
#include "game/record/DailyReward.h"
#include "game/record/PlayerRecord.h"

#include <algorithm>

namespace game {

using menu::hide;
using menu::show;

namespace {
constexpr std::string_view kLastDay = "DailyLastDay";
}

void MainManager::checkDailyReward() {
    const int today = DayClock::today();
    // The first menu a record sees with the reward (a new player's, or a
    // record from before it) starts the count: coins from the next day on.
    if (readInt(kLastDay) == 0) {
        writeInt(kLastDay, today);
        return;
    }
    settleDailyClock(today);
    const auto offer = dailyRewardDue(today);
    if (!offer || !dailyCard) return;
    dailyDayTxt->text = "DAY " + std::to_string(offer->streakDay);
    dailyCoinsTxt->text = "+" + std::to_string(offer->coins);
    const int at = std::min(offer->streakDay, dailyRewardDays) - 1;
    for (int i = 0; i < dailyTiles.count(); ++i) {
        engine::SceneObject& tile = *dailyTiles[i];
        if (auto* done = tile.find("Done")) done->setActive(i < at);
        if (auto* now = tile.find("Today")) now->setActive(i == at);
    }
    show(dailyCard);
    menu::restartAnimation(dailyCard);
}

void MainManager::collectDailyReward() {
    playClick();
    if (game::collectDailyReward(DayClock::today())) {
        currentCoins = readInt(keys::Coins);
        setCoinsText();
    }
    hide(dailyCard);
    checkAchievements();
}

} // namespace game
