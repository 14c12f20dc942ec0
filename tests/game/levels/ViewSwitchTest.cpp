// The view button in the real gameplay scene on a real save file: a record
// written before the button existed opens in the follow camera with every
// key as it was; the player's choice reaches the file and the next start;
// a stored value the game never writes is the follow camera.

#include "GameplaySceneFixture.h"
#include "drive/FollowCamera.h"
#include "sdk/store/SqliteStore.h"
#include "support/Fingers.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>

namespace {

using View = drive::FollowCamera::View;

class ViewSwitchTest : public testsupport::GameplaySceneFixture {
protected:
    void SetUp() override {
        GameplaySceneFixture::SetUp();
        openSave();
        for (const auto& [key, value] : today) save->writeInt(key, value);
    }
    void TearDown() override {
        GameplaySceneFixture::TearDown();
        save.reset();
    }
    void openSave() {
        save.reset();
        save = std::make_unique<sdk::SqliteStore>(dir.path());
        platform::Services::setStore(save.get());
    }
    void playLevel(int n) {
        save->writeInt("LEVELNUMBER", n);
        play(n);
        fingers.frames(3);
    }
    drive::FollowCamera& camera() { return *gm().completeCam->get<drive::FollowCamera>(); }
    engine::SceneObject& viewButton() { return *scene().find("Canvas/Hud/ViewBtn"); }

    // A record as the game writes it today, level 7 chosen.
    const std::map<std::string, std::int32_t> today{{"GAMESTART", 1}, {"sound", 1},      {"sfx", 1},
                                                    {"CONTROLS", 0},  {"Coins", 350},    {"Car0", 1},
                                                    {"CurrentPlayer", 0}, {"Mode", 1},   {"LEVELNUMBER", 7},
                                                    {"LevelPlayed", 6},   {"Rated", 0}};
    testsupport::TempDir dir{"view-switch"};
    std::unique_ptr<sdk::SqliteStore> save;
    testsupport::Fingers fingers{*clock};
};

TEST_F(ViewSwitchTest, ATodaysRecordOpensInTheFollowViewAndKeepsThePlayersChoice) {
    playLevel(7);
    EXPECT_EQ(camera().view(), View::Follow);
    EXPECT_EQ(save->readInt("CameraView"), 0) << "starting writes nothing";

    fingers.tap(viewButton());
    EXPECT_EQ(camera().view(), View::TopDown);
    fingers.tap(viewButton());
    EXPECT_EQ(camera().view(), View::Driver);

    // The file holds the choice and every other key as it was.
    openSave();
    EXPECT_EQ(save->readInt("CameraView"), 2);
    for (const auto& [key, value] : today)
        EXPECT_EQ(save->readInt(key), value) << key;

    // The next start opens in it; one more press comes back round.
    playLevel(8);
    EXPECT_EQ(gm().currentLevel, 8);
    EXPECT_EQ(camera().view(), View::Driver);
    EXPECT_EQ(viewButton().find("Icon")->get<engine::Image>()->symbol, "wheel");
    fingers.tap(viewButton());
    EXPECT_EQ(camera().view(), View::Follow);
    openSave();
    EXPECT_EQ(save->readInt("CameraView"), 0);
}

TEST_F(ViewSwitchTest, EachStoredValueOpensItsViewAndAnyOtherTheFollowCamera) {
    const struct {
        std::int32_t stored;
        View view;
    } cases[] = {{0, View::Follow}, {1, View::TopDown}, {2, View::Driver}, {3, View::Follow}, {-1, View::Follow},
                 {2147483647, View::Follow}};
    for (const auto& c : cases) {
        save->writeInt("CameraView", c.stored);
        playLevel(7);
        EXPECT_EQ(camera().view(), c.view) << "stored " << c.stored;
        EXPECT_EQ(save->readInt("CameraView"), c.stored) << "left as it was until the player chooses";
    }
}

TEST_F(ViewSwitchTest, TheViewButtonGoesWhereverTheLessonsAndTheEndTakeTheCameraButton) {
    engine::SceneObject* cameraButton = nullptr;
    // Level 4's lesson takes the camera button away; level 7 has none.
    for (int level : {4, 7}) {
        playLevel(level);
        cameraButton = scene().find("Canvas/Hud/CameraBtn");
        EXPECT_EQ(viewButton().activeInHierarchy(), level == 7) << "level " << level;
        EXPECT_EQ(cameraButton->activeInHierarchy(), level == 7) << "level " << level;
    }
    EXPECT_TRUE(viewButton().activeInHierarchy());
    cameraButton->setActive(false);
    EXPECT_FALSE(viewButton().activeInHierarchy());
    cameraButton->setActive(true);
    EXPECT_TRUE(viewButton().activeInHierarchy());
}

} // namespace
