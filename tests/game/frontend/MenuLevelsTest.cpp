// Mode and level selection: the first level of each mode, the pages, and
// the held load of the gameplay scene.

#include "game/frontend/MenuFixture.h"

#include <gtest/gtest.h>

namespace frontendtest {
namespace {

// Follows the way from the mode panel to the loaded gameplay scene. SetUp() issues PLAY and
// SelectCar, so a test begins on the mode panel with no mode chosen. A mode command stores the
// mode and opens its grid at page 0, the page commands move within that grid, and SelectLevel()
// stores the level and starts the wait for scene 2. The two helpers find the pages of a mode, so
// the same checks serve different modes.
class MenuLevels : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        openMenu();
        command("PLAY");
        command("SelectCar");
    }
    // Modes 1 to 3 are matched by number and any other value falls through to the list of mode 4,
    // so callers must pass 1 to 4.
    engine::RefList<engine::SceneObject>& pages(int mode) {
        auto& m = menu();
        return mode == 1 ? m.mode1LevelPanel : mode == 2 ? m.mode2LevelPanel : mode == 3 ? m.mode3LevelPanel
                                                                                          : m.mode4LevelPanel;
    }
    // Returns -1 when no page is active. If several are, it records a failure and returns the last
    // of them, so the caller's comparison still runs.
    int pageOnShow(int mode) {
        int on = -1;
        for (int i = 0; i < pages(mode).count(); ++i)
            if (pages(mode)[i]->activeSelf()) {
                EXPECT_EQ(on, -1) << "two pages on show";
                on = i;
            }
        return on;
    }
};

// Levels are numbered from 1 while the button list starts at 0, so firstLevel 21 means
// levelBtns[20].
struct ModeCase {
    const char* command;
    int mode;
    int firstLevel;
};

class MenuModes : public MenuLevels, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(MenuModes, AModeStoresItselfShowsItsGridAndFreesItsFirstLevel) {
    const ModeCase c = GetParam();
    auto& m = menu();
    command(c.command);
    EXPECT_EQ(store.readInt("Mode"), c.mode);
    EXPECT_FALSE(shown(m.modePanel));
    EXPECT_TRUE(shown(m.LevelSelectionObjs[0]));
    // Entries 2 to 5 are the grids of modes 1 to 4, hence mode + 1: for mode 3 only entry 4 may be
    // active.
    for (int g = 2; g <= 5; ++g) EXPECT_EQ(m.LevelSelectionObjs[g]->activeSelf(), g == c.mode + 1) << g;
    EXPECT_EQ(pageOnShow(c.mode), 0);
    EXPECT_TRUE(m.levelNextBtn->activeSelf());
    EXPECT_FALSE(m.levelPreviousBtn->activeSelf());
    // Fresh record (progress 0): the first level is playable all the same.
    EXPECT_TRUE(shown(m.levelBtns[c.firstLevel - 1]));
    // Locks sit one index lower than buttons: level 21 has levelBtns[20] and levelLocks[19], and
    // levelBtns[21], which is level 22, must stay hidden. Level 1 is left out because its lock
    // index would be -1.
    if (c.firstLevel > 1) {
        EXPECT_FALSE(m.levelLocks[c.firstLevel - 2]->activeSelf());
        EXPECT_FALSE(m.levelBtns[c.firstLevel]->activeSelf());
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, MenuModes,
                         ::testing::Values(ModeCase{"Classic", 1, 1}, ModeCase{"Modern", 2, 21},
                                           ModeCase{"Cone_hurdle_Mode", 3, 41}, ModeCase{"challangeMode", 4, 76}),
                         [](const auto& info) { return std::string(info.param.command); });

TEST_F(MenuLevels, PagingStopsAtBothEndsAndLeavingTheGridStartsAgainAtPageZero) {
    auto& m = menu();
    command("Cone_hurdle_Mode");
    const int last = pages(3).count() - 1;
    // At least three pages are needed, so that some page in the middle has both arrows on show.
    ASSERT_GE(last, 2);
    for (int i = 1; i <= last; ++i) {
        command("NextLevelPanel");
        EXPECT_EQ(pageOnShow(3), i);
        EXPECT_TRUE(m.levelPreviousBtn->activeSelf());
        EXPECT_EQ(m.levelNextBtn->activeSelf(), i < last);
    }
    command("NextLevelPanel"); // at the end: stays
    EXPECT_EQ(pageOnShow(3), last);
    for (int i = last - 1; i >= 0; --i) {
        command("PreviousLevelPanel");
        EXPECT_EQ(pageOnShow(3), i);
        EXPECT_EQ(m.levelPreviousBtn->activeSelf(), i > 0);
        EXPECT_TRUE(m.levelNextBtn->activeSelf());
    }
    command("PreviousLevelPanel");
    EXPECT_EQ(pageOnShow(3), 0);

    // Moves off page 0 before leaving, otherwise the final check would pass even if the old page
    // were kept.
    command("NextLevelPanel");
    command("LSBACK");
    EXPECT_TRUE(shown(m.modePanel));
    EXPECT_FALSE(m.LevelSelectionObjs[0]->activeSelf());
    command("Cone_hurdle_Mode");
    EXPECT_EQ(pageOnShow(3), 0);
}

TEST_F(MenuLevels, PageCommandsDoNothingBeforeAModeIsChosen) {
    auto& m = menu();
    // The arrows are compared with their own earlier state, so the test assumes nothing about how
    // the menu first sets them.
    const bool next = m.levelNextBtn->activeSelf(), previous = m.levelPreviousBtn->activeSelf();
    command("NextLevelPanel");
    command("PreviousLevelPanel");
    EXPECT_EQ(m.levelNextBtn->activeSelf(), next);
    EXPECT_EQ(m.levelPreviousBtn->activeSelf(), previous);
}

TEST_F(MenuLevels, ALevelIsStoredAtOnceAndTheGameplaySceneTakesOverAfterFiveSeconds) {
    auto& m = menu();
    command("Classic");
    const int clicksBefore = clicks();
    m.SelectLevel(1);
    EXPECT_EQ(clicks(), clicksBefore + 1);
    EXPECT_EQ(store.readInt("LEVELNUMBER"), 1);
    EXPECT_EQ(game::MainManager::temp, 1);
    EXPECT_TRUE(shown(m.LevelSelectionObjs[1]));
    EXPECT_FALSE(shown(m.LevelSelectionObjs[0]));

    clock->runGame(4.9);
    EXPECT_EQ(engine->scenes().activeIndex(), 1) << "the gameplay scene came before 5 s";
    // 4.9 + 0.15 = 5.05 s, just past the limit, which leaves room for whole frames at 60 Hz.
    clock->runGame(0.15);
    EXPECT_EQ(engine->scenes().activeIndex(), 2);
}

TEST_F(MenuLevels, TheFiveSecondsStandStillWhileTheApplicationIsOutOfFocus) {
    command("Classic");
    menu().SelectLevel(1);
    clock->runGame(1.0);
    engine->setFocus(false);
    // Real time is used because losing focus sets the time scale to 0, so game time stands still
    // however long this lasts.
    clock->runReal(10.0);
    EXPECT_EQ(engine->scenes().activeIndex(), 1);
    engine->setFocus(true);
    // Only focused time counts: 1.0 + 4.1 = 5.1 s of game time, with the ten real seconds in
    // between left out.
    clock->runGame(4.1);
    EXPECT_EQ(engine->scenes().activeIndex(), 2);
}

} // namespace
} // namespace frontendtest
