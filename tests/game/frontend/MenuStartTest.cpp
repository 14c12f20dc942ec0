// The menu's start-up: first-run defaults, balance, locks by progress and
// the second step 0.2 s later, also across a loss of focus.

#include "game/frontend/MenuFixture.h"
#include "game/record/PlayerRecord.h"

#include <gtest/gtest.h>

namespace frontendtest {
namespace {

using game::MainManager;

TEST_F(MenuFixture, FreshRecordWritesTheFiveDefaultsInOrderAndShowsAnOpeningMenu) {
    openMenu();

    // The comparison covers order as well as values. The fixture clears the history after storing
    // the daily reward's day, so only the menu's own writes are left, and a sixth write or a
    // swapped pair fails the test.
    const std::vector<std::pair<std::string, std::int32_t>> expected{
        {"sound", 1}, {"sfx", 1}, {"GAMESTART", 1}, {"Car0", 1}, {"CurrentPlayer", 0}};
    EXPECT_EQ(store.history(), expected);

    auto& m = menu();
    EXPECT_EQ(m.coinsTxt->text, "0");
    EXPECT_TRUE(shown(m.mainMenu));
    EXPECT_TRUE(shown(m.main_cam));
    EXPECT_FALSE(shown(m.Car_sel_cam));
    EXPECT_TRUE(shown(m.playerCars[0]));
    EXPECT_FALSE(shown(m.playerCars[1]));

    // Music and effects on; "CONTROLS" absent shows touch buttons as chosen.
    EXPECT_TRUE(musicPlaying());
    EXPECT_FLOAT_EQ(game::Sound::instance->music().volume(), 0.5f);
    EXPECT_TRUE(MainManager::isSfxOn);
    EXPECT_TRUE(MainManager::isSoundOn);
    // Each music button stands for the change it offers: while music plays the off button shows,
    // and with sound stored as 0 the on button does.
    EXPECT_TRUE(m.musicOffBtn->activeSelf());
    EXPECT_FALSE(m.musicOnBtn->activeSelf());
    EXPECT_TRUE(m.btnRadio->activeSelf());
    EXPECT_FALSE(m.steeringRadio->activeSelf());
    EXPECT_EQ(m.btnImg->color, m.settingEnable);
    EXPECT_EQ(m.tiltImg->color, m.settingDisable);
    // The stored scheme (touch buttons on a fresh record) is the car's from the start.
    EXPECT_TRUE(MainManager::touchbtns);
    EXPECT_FALSE(MainManager::steering || MainManager::tilt);

    // Only level 1 of Classic; the other modes keep both lock marks.
    EXPECT_TRUE(m.levelBtns[0]->activeSelf());
    EXPECT_FALSE(m.levelBtns[1]->activeSelf());
    EXPECT_TRUE(m.levelLocks[0]->activeSelf());
    EXPECT_TRUE(m.levelEffects[0]->activeSelf());
    for (auto* lock : {&m.Modern_ModeLock, &m.ModernLock, &m.Cone_hurdleModeLock, &m.ExtremeLock,
                       &m.challangeModeLock, &m.ChallengeLock})
        EXPECT_TRUE((*lock)->activeSelf());
    EXPECT_FALSE(m.classic_mode_effectimg->activeSelf());

    // The statics the gameplay scene reads.
    EXPECT_EQ(MainManager::totalLevels, m.levelBtns.count() - 1);
    EXPECT_EQ(MainManager::classicTotalLevel, 20);
    EXPECT_EQ(MainManager::modernTotalLevel, 20);
    EXPECT_EQ(MainManager::ConeHurdels_TotalLevel, 35);
    EXPECT_EQ(MainManager::challange_TotalLevel, m.levelBtns.count() - 75);
    EXPECT_EQ(m.levelLocks.count(), m.levelBtns.count() - 1);
    EXPECT_EQ(m.levelEffects.count(), m.levelBtns.count());
}

TEST_F(MenuFixture, ASecondVisitWritesNoDefaultsAndShowsTheStoredRecord) {
    store.writeInt("GAMESTART", 1);
    store.writeInt("sound", 0);
    store.writeInt("sfx", 0);
    store.writeInt("CONTROLS", 2);
    store.writeInt("Coins", 1234);
    store.writeInt("CurrentPlayer", 2);
    // Counted after the test's own writes, which land in the same history; a default written by
    // the menu would raise the number.
    const auto writesBefore = store.history().size();
    openMenu();

    EXPECT_EQ(store.history().size(), writesBefore);
    auto& m = menu();
    EXPECT_EQ(m.coinsTxt->text, "1234");
    EXPECT_TRUE(shown(m.playerCars[2]));
    EXPECT_FALSE(musicPlaying());
    EXPECT_TRUE(m.musicOnBtn->activeSelf());
    EXPECT_FALSE(MainManager::isSfxOn);
    EXPECT_TRUE(m.sfxOnBtn->activeSelf());
    EXPECT_TRUE(m.tiltRadio->activeSelf());
    EXPECT_FALSE(m.btnRadio->activeSelf());
    EXPECT_EQ(m.tiltImg->color, m.settingEnable);
    EXPECT_EQ(m.btnImg->color, m.settingDisable);
}

TEST_F(MenuFixture, StoredValuesOutsideTheirRangeLeaveThatGroupAsBuilt) {
    store.writeInt("GAMESTART", 1);
    // 7 is neither the on value 1 nor the off value 0, so neither music button gets hidden and
    // both stay active. CONTROLS at 5 likewise matches no scheme and leaves all three radio marks
    // off.
    store.writeInt("sound", 7);
    store.writeInt("sfx", 1);
    store.writeInt("CONTROLS", 5);
    openMenu();
    auto& m = menu();
    EXPECT_FALSE(musicPlaying());
    EXPECT_TRUE(m.musicOnBtn->activeSelf()); // both as built
    EXPECT_TRUE(m.musicOffBtn->activeSelf());
    EXPECT_TRUE(MainManager::isSfxOn); // the next group still applies
    EXPECT_FALSE(m.btnRadio->activeSelf() || m.steeringRadio->activeSelf() || m.tiltRadio->activeSelf());
}

// One row of progress with the locks expected for it. levelPlayed is the last level completed, so
// level levelPlayed + 1 is the newest open one.
struct LockCase {
    int levelPlayed;
    bool modern, hurdles, challenge; // open
    const char* highlight;           // mode highlight shown, or ""
};

class MenuLocks : public MenuFixture, public ::testing::WithParamInterface<LockCase> {};

TEST_P(MenuLocks, ModeAndLevelLocksFollowTheProgress) {
    const LockCase c = GetParam();
    store.writeInt("GAMESTART", 1);
    store.writeInt("LevelPlayed", c.levelPlayed);
    openMenu();
    auto& m = menu();
    const int p = c.levelPlayed;

    EXPECT_EQ(m.Modern_ModeLock->activeSelf(), !c.modern);
    EXPECT_EQ(m.ModernLock->activeSelf(), !c.modern);
    EXPECT_EQ(m.Cone_hurdleModeLock->activeSelf(), !c.hurdles);
    EXPECT_EQ(m.ExtremeLock->activeSelf(), !c.hurdles);
    EXPECT_EQ(m.challangeModeLock->activeSelf(), !c.challenge);
    EXPECT_EQ(m.ChallengeLock->activeSelf(), !c.challenge);

    for (int level = 1; level <= m.levelBtns.count(); ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        // With p = 19, levels 1 to 20 are open, level 20 alone carries the effect, and the locks
        // begin at level 21. Levels count from 1, arrays from 0, and level 1 has no lock, so level
        // 20 has its button at index 19 and its lock at index 18.
        EXPECT_EQ(m.levelBtns[level - 1]->activeSelf(), level <= p + 1);
        if (level >= 2) {
            EXPECT_EQ(m.levelLocks[level - 2]->activeSelf(), level > p + 1);
        }
        EXPECT_EQ(m.levelEffects[level - 1]->activeSelf(), level == p + 1);
    }

    const std::string highlight = c.highlight;
    EXPECT_EQ(m.classic_mode_effectimg->activeSelf(), highlight == "classic");
    EXPECT_EQ(m.Hurdles_mode_effectim->activeSelf(), highlight == "hurdles");
    EXPECT_EQ(m.challangeMode_effectImg->activeSelf(), highlight == "challenge");
    EXPECT_FALSE(m.career_mode_effectimg->activeSelf());
}

// The rows sit on both sides of each threshold: 19 and 20 for Modern, 39 and 40 for the hurdles,
// 74 and 75 for the challenge. A limit off by one fails a row.
INSTANTIATE_TEST_SUITE_P(Progress, MenuLocks,
                         ::testing::Values(LockCase{0, false, false, false, ""},
                                           LockCase{19, false, false, false, ""},
                                           LockCase{20, true, false, false, "classic"},
                                           LockCase{39, true, false, false, "classic"},
                                           LockCase{40, true, true, false, "hurdles"},
                                           LockCase{74, true, true, false, "hurdles"},
                                           LockCase{75, true, true, true, "challenge"}),
                         [](const auto& info) { return "LevelPlayed" + std::to_string(info.param.levelPlayed); });

TEST_F(MenuFixture, FullProgressOpensEveryLevelWithTheHighlightOnTheLast) {
    store.writeInt("GAMESTART", 1);
    // Found out how many levels the menu has first, from a visit.
    openMenu();
    // totalLevels is the level count less one, so with that many levels played the newest open
    // level is the last button, at index lockable. The static is filled by a visit, hence the one
    // before the record changes.
    const int lockable = MainManager::totalLevels;
    store.writeInt("LevelPlayed", lockable);
    engine->scenes().loadNow(1);
    clock->frames(1);
    clock->runGame(0.25);
    auto& m = menu();
    for (int i = 0; i < m.levelBtns.count(); ++i) EXPECT_TRUE(m.levelBtns[i]->activeSelf()) << i;
    for (int i = 0; i < m.levelLocks.count(); ++i) EXPECT_FALSE(m.levelLocks[i]->activeSelf()) << i;
    EXPECT_TRUE(m.levelEffects[lockable]->activeSelf());
}

TEST_F(MenuFixture, ProgressPastTheGridOpensEveryLevelInsteadOfStoppingHalfWay) {
    store.writeInt("GAMESTART", 1);
    // Used as an index, 5000 would point far beyond the level arrays; the highlight has to land on
    // the last level instead.
    store.writeInt("LevelPlayed", 5000);
    store.writeInt("Coins", 77);
    openMenu();
    auto& m = menu();
    EXPECT_TRUE(m.levelBtns[m.levelBtns.count() - 1]->activeSelf());
    EXPECT_TRUE(m.levelEffects[m.levelEffects.count() - 1]->activeSelf());
    // The steps after the locks still ran.
    EXPECT_TRUE(shown(m.playerCars[0]));
}

TEST_F(MenuFixture, TheSecondStepWaitsWhileTheApplicationIsOutOfFocus) {
    engine->scenes().registerScene(2, "gameplay stand-in", [](engine::Scene& s) { s.create("GameplayStandIn"); });
    // Loaded by hand because openMenu() would already run the 0.2 s step; the empty coins text
    // below shows that it is still to come.
    load(content::buildMenuScene, 1);
    clock->frames(1);
    auto& m = menu();
    EXPECT_EQ(m.coinsTxt->text, "");

    engine->setFocus(false);
    EXPECT_DOUBLE_EQ(engine::Time::timeScale(), 0.0);
    EXPECT_TRUE(engine::AudioListener::paused());
    // Two real seconds are ten times the delay, yet game time stands still at a scale of 0, so the
    // step must not fire.
    clock->runReal(2.0);
    EXPECT_EQ(m.coinsTxt->text, "") << "the 0.2 s step ran while out of focus";

    engine->setFocus(true);
    EXPECT_DOUBLE_EQ(engine::Time::timeScale(), 1.0);
    EXPECT_FALSE(engine::AudioListener::paused());
    clock->runGame(0.25);
    EXPECT_EQ(m.coinsTxt->text, "0");
}

TEST_F(MenuFixture, WithoutTheMusicKeeperTheSecondStepStopsAtTheMusic) {
    // A menu whose keeper has gone: the failure ends the step there.
    engine->scenes().registerScene(2, "gameplay stand-in", [](engine::Scene& s) { s.create("GameplayStandIn"); });
    load(content::buildMenuScene, 1);
    // Removed before the first frame, so the second step finds no keeper. musicPlaying() is no use
    // from here on, as it goes through the keeper's instance.
    engine::destroy(*scene().find("Sound"));
    clock->frames(1);
    clock->runGame(0.25);
    auto& m = menu();
    // The coins text is filled later in the step than the music, and a fresh record would turn the
    // effects on, so the empty text and the false flag show where the step ended.
    EXPECT_EQ(m.coinsTxt->text, "");
    EXPECT_FALSE(MainManager::isSfxOn) << "the effects group comes after the music group";
}

} // namespace
} // namespace frontendtest
