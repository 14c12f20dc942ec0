// The completion panel through the real gameplay scene, driven by the
// autopilot on small test levels: the stars and the three lines say how
// clean, quick and straight the run was, the hit counter wears no star, the
// last level of a mode says the mode is done and NEXT offers the next mode
// by name, and "next" after the very last level says that every level is
// done instead of dropping to the menu.

#include "game/levels/GameplaySceneFixture.h"

#include "content/levels/LevelData.h"
#include "content/gameplay/LevelTemplates.h"
#include "content/levels/LevelLibrary.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "support/Fingers.h"

#include <gtest/gtest.h>

namespace {

using testsupport::GameplaySceneFixture;

class CompletionPanel : public GameplaySceneFixture {
protected:
    // Level n replaced by a straight run to the bay, through a cone if asked.
    void playStraight(int n, int mode, bool coneOnTheLine, float bayAcross = 0, double par = 0) {
        content::LevelData level;
        level.number = n;
        level.par = par;
        if (coneOnTheLine) {
            content::PropData cone;
            cone.kind = content::PropKind::Cone;
            cone.position = {0.4f, 0, 8};
            cone.dynamic = true;
            level.props.push_back(cone);
        }
        level.bay.position = {bayAcross, 0, 30};
        level.drivingLine = {{{0, 30}, 0, 3.5f, false}};
        store.writeInt("LEVELNUMBER", n);
        store.writeInt("Mode", mode);
        engine->scenes().registerScene(1, "menu stand-in", [](engine::Scene& s) { s.create("MenuStandIn"); });
        engine->scenes().registerScene(2, "gameplay", [level, n](engine::Scene& s) {
            content::buildGameplayScene(s);
            game::GameManager& gm = *s.find("GameController")->get<game::GameManager>();
            // A number past the shipped files gets a place of its own.
            while (gm.Levels.size() < static_cast<std::size_t>(n)) {
                gm.Levels.push_back(content::levelPrefab(level));
                gm.levelsPosition.emplace_back();
            }
            gm.Levels[n - 1] = content::levelPrefab(level);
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

// The three lines, by what was wrong with the park: the autopilot drives
// the same straight line each time; the bay is laid beside it, the par cut
// short or a cone put in its way. The stars, the ticks, the figures, the
// ribbon and the level's best in the record all agree.
TEST_F(CompletionPanel, EachLineTicksOrCrossesWhatItMeasured) {
    struct Case {
        const char* what;
        bool cone;
        float bayAcross;
        double par;
        int stars;
        bool clean, inTime, precise;
        const char* precision; // the figure, when it is known exactly
    } cases[] = {
        {"clean, centred, within par", false, 0, 60, 3, true, true, true, "0.00 m off, 0 deg skew"},
        {"the bay a third of a metre aside", false, 0.35f, 60, 2, true, true, false, "0.35 m off, 0 deg skew"},
        {"par too short", false, 0, 2, 2, true, false, true, "0.00 m off, 0 deg skew"},
        {"no par: nothing to beat", false, 0, 0, 3, true, true, true, "0.00 m off, 0 deg skew"},
        {"a cone hit", true, 0, 60, 2, false, true, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store.writeInt("BestStars12", 0);
        store.writeInt("BestTime12", 0);
        playStraight(12, 1, c.cone, c.bayAcross, c.par);
        int gold = 0;
        for (const auto& symbol : stars()) gold += symbol == "star";
        EXPECT_EQ(gold, c.stars);
        const bool met[3] = {c.clean, c.inTime, c.precise};
        const char* lines[3] = {"ScoreHits", "ScoreTime", "ScorePrecision"};
        for (int i = 0; i < 3; ++i) {
            engine::SceneObject* line = scene().find(std::string("CompletePanel/Card/") + lines[i]);
            ASSERT_NE(line, nullptr);
            EXPECT_EQ(line->find("Mark")->get<engine::Image>()->symbol, met[i] ? "check" : "close") << lines[i];
        }
        auto figure = [&](const char* l) { return scene().find(std::string("CompletePanel/Card/") + l + "/Figure")->get<engine::Text>()->text; };
        EXPECT_EQ(figure("ScoreHits"), c.cone ? "1 hit" : "No hits");
        if (c.precision) EXPECT_EQ(figure("ScorePrecision"), c.precision);
        const std::string time = figure("ScoreTime");
        if (c.par > 0) EXPECT_NE(time.find(", par " + std::to_string(static_cast<int>(c.par)) + " s"), std::string::npos) << time;
        else EXPECT_NE(time.find(", no par"), std::string::npos) << time;
        EXPECT_EQ(scene().find("CompletePanel/Card/PerfectPark")->activeSelf(), c.stars == 3);
        EXPECT_EQ(store.readInt("BestStars12"), c.stars);
        EXPECT_GT(store.readInt("BestTime12"), 0);
    }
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

// A level with no file to draw a map from (here one past the shipped
// files) shows the panel as it was: no map, the card in the middle.
TEST_F(CompletionPanel, WithoutALevelFileThePanelShowsNoMap) {
    const int past = content::LevelLibrary::shipped().highestNumber() + 1;
    playStraight(past, 4, false);
    EXPECT_FALSE(scene().find("CompletePanel/MapCard")->activeInHierarchy());
    const engine::Rect card = engine::Ui::rectOf(*scene().find("CompletePanel/Card"));
    EXPECT_NEAR(card.centre().x, engine::Ui::screen().centre().x, 0.5f);
    engine::SceneObject& next = *scene().find("CompletePanel/Card/Buttons/Next");
    EXPECT_EQ(engine::Ui::hitTest(engine::Ui::rectOf(next).centre()), &next);
}

// The end of each mode: the title, the line under it and NEXT's caption,
// then NEXT pressed through hit testing carries on into the next mode.
struct ModeEnd {
    int level, mode;
    const char* title;
    const char* note; // empty: hidden
    const char* next;
    int nextMode; // "Mode" after NEXT; 0: NEXT shows the all-done card
};

class CompletionAtModeEnd : public CompletionPanel, public ::testing::WithParamInterface<ModeEnd> {};

TEST_P(CompletionAtModeEnd, SaysWhatIsDoneAndOffersWhatComesNext) {
    const ModeEnd c = GetParam();
    playStraight(c.level, c.mode, false);
    const std::string card = "CompletePanel/Card/";
    EXPECT_EQ(scene().find(card + "Ribbon/Title")->get<engine::Text>()->text, c.title);
    engine::SceneObject* note = scene().find(card + "ModeNote");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->activeInHierarchy(), *c.note != 0);
    if (*c.note) {
        EXPECT_EQ(note->get<engine::Text>()->text, c.note);
    }
    EXPECT_EQ(scene().find(card + "Buttons/Next/Caption")->get<engine::Text>()->text, c.next);

    fingers.tap(*scene().find(card + "Buttons/Next"));
    if (c.nextMode == 0) {
        clock->runGame(0.5);
        EXPECT_TRUE(gm().allLevelsDonePanel->activeInHierarchy());
        return;
    }
    EXPECT_EQ(store.readInt("Mode"), c.nextMode);
    EXPECT_EQ(store.readInt("LEVELNUMBER"), c.level + 1);
    EXPECT_TRUE(gm().loadingPanel->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Bands, CompletionAtModeEnd,
    ::testing::Values(ModeEnd{19, 1, "PARKED!", "", "NEXT", 1},
                      ModeEnd{20, 1, "CLASSIC DONE!", "Next: MODERN, the plaza with towers", "MODERN", 2},
                      ModeEnd{40, 2, "MODERN DONE!", "Next: CONE HURDLES, a training ground", "HURDLES", 3},
                      ModeEnd{75, 3, "CONE HURDLES DONE!", "Next: CHALLENGE, the container port", "CHALLENGE", 4},
                      ModeEnd{100, 4, "GAME COMPLETE!", "You have parked every level of every mode.", "NEXT", 0}),
    [](const ::testing::TestParamInfo<ModeEnd>& info) { return "Level" + std::to_string(info.param.level); });

} // namespace
