#pragma once
// The toast that names an achievement the moment it is earned, in the menu
// and in play, over everything and taking no touch: those earned at one
// moment share one toast ("CLASSIC DONE + 1 MORE"), for 2.5 s, so a toast
// at a park is gone before the completion panel opens 3 s later. The record
// marks an achievement earned as it is announced, so each shows once.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

#include <deque>
#include <vector>

namespace game {

class AchievementToast : public engine::Behaviour {
public:
    static engine::Ref<AchievementToast> instance;

    engine::Ref<engine::SceneObject> card;
    engine::Ref<engine::Text> titleTxt, coinsTxt;
    float seconds = 2.5f; // real time each toast shows

    // Earns what the record now meets (AchievementFacts from the menu's
    // level counts and `carCount`) and announces it in this scene's toast;
    // returns the achievements earned.
    static std::vector<int> check(int carCount);
    void announce(const std::vector<int>& earned);

protected:
    void awake() override;
    void update() override;

private:
    void showNext();
    std::deque<std::vector<int>> waiting_;
    double shownFor_ = 0;
};

} // namespace game
