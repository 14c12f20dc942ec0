// The completion panel through the real gameplay scene, driven by the
// autopilot on small test levels: the stars say how clean the run was, the
// hit counter wears no star, and "next" after the very last level says that
// every level is done instead of dropping to the menu.

#include "game/levels/GameplaySceneFixture.h"

#include "content/levels/LevelData.h"
#include "content/gameplay/LevelTemplates.h"
#include "content/levels/LevelLibrary.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/Fingers.h"

#include <gtest/gtest.h>

namespace {

using testsupport::GameplaySceneFixture;

class CompletionPanel : public GameplaySceneFixture {
protected:
    // Level n replaced by a straight run to the bay, through a cone if asked.
    void playStraight(int n, int mode, bool coneOnTheLine) {
        content::LevelData level;
        level.number = n;
        if (coneOnTheLine) {
            content::PropData cone;
            cone.kind = content::PropKind::Cone;
            cone.position = {0.4f, 0, 8};
            cone.dynamic = true;
            level.props.push_back(cone);
        }
        level.bay.position = {0, 0, 30};
        level.drivingLine = {{{0, 30}, 0, 3.5f, false}};
        store.writeInt("LEVELNUMBER", n);
        store.writeInt("Mode", mode);
        engine->scenes().registerScene(1, "menu stand-in", [](engine::Scene& s) { s.create("MenuStandIn"); });
        engine->scenes().registerScene(2, "gameplay", [level, n](engine::Scene& s) {
            content::buildGameplayScene(s);
            s.find("GameController")->get<game::GameManager>()->Levels[n - 1] = content::levelPrefab(level);
            s.create("Autopilot").add<content::Autopilot>(level);
        });
        engine->scenes().loadNow(2);
        ASSERT_TRUE(clock->runUntil([&] { return gm().GpPannels[2]->activeSelf(); }, 40.0)) << autopilot()->describe();
        clock->runGame(0.5); // the panel's cover goes after 0.3 s
    }
    std::vector<std::string> stars() {
        std::vector<std::string> out;
        for (int i = 0; i < gm().completeStars.count(); ++i) out.push_back(gm().completeStars[i]->get<engine::Image>()->symbol);
        return out;
    }
    testsupport::Fingers fingers{*clock};
};

TEST_F(CompletionPanel, ACleanRunEarnsThreeStars) {
    playStraight(12, 1, false);
    EXPECT_EQ(game::Crash::failIndex, 0);
    EXPECT_EQ(stars(), (std::vector<std::string>{"star", "star", "star"}));
    EXPECT_EQ(gm().rewardTxt->text, "+50 coins");
    EXPECT_NE(scene().find("Canvas/Hud/Hits/Icon")->get<engine::Image>()->symbol, "star");
}

TEST_F(CompletionPanel, AHitCostsAStar) {
    playStraight(12, 1, true);
    EXPECT_EQ(game::Crash::failIndex, 1);
    EXPECT_EQ(stars(), (std::vector<std::string>{"star", "star", "star-empty"}));
}

TEST_F(CompletionPanel, NextAfterTheLastLevelSaysEveryLevelIsDone) {
    const int last = game::MainManager::totalLevels + 1;
    playStraight(last, 4, false);
    engine::SceneObject* next = scene().find("CompletePanel/Card/Buttons/Next");
    ASSERT_NE(next, nullptr);
    fingers.tap(*next);
    clock->runGame(4.5); // a level would have reloaded by now
    EXPECT_EQ(engine->scenes().activeIndex(), 2);
    ASSERT_TRUE(gm().allLevelsDonePanel->activeInHierarchy());
    EXPECT_FALSE(gm().loadingPanel->activeSelf());
    EXPECT_EQ(store.readInt("LEVELNUMBER"), last);
    fingers.tap(*scene().find("AllLevelsDonePanel/Card/Menu"));
    clock->frames(1);
    EXPECT_EQ(engine->scenes().activeIndex(), 1);
}

} // namespace
