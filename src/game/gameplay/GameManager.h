#pragma once
// The controller of the gameplay scene: level start-up from the stored
// record, completion and reward, the in-game command panel with pause and
// settings, and the tutorial demos of the first levels. One per gameplay
// scene, reached through GameManager::instance.
//
// Every field, its own and those the level's behaviours reach through
// LevelController, is filled by the gameplay scene's builder. Lists must be long
// enough for the indices used: GpPannels 4 (0 pause, 1 fail, 2 completion,
// 3 settings), hands 7, modes 4, Levels and levelsPosition one entry per
// level, deactiveReverseDemo 14, deactiveDirectionDemo 5.

#include "engine/assets/Material.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/RefList.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Scene.h"
#include "engine/time/Sequence.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/level/LevelController.h"
#include "game/gameplay/ParkScore.h"
#include "game/ads/VideoRewardTaker.h"

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

namespace game {

class GameManager : public LevelController, public VideoRewardTaker {
public:
    // Where a level is built.
    struct Placement {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    GameManager();

    static engine::Ref<GameManager> instance;

    ObjectRef completeDummyPanel;
    // Free drive: the hits panel is hidden and this button ("main") shows.
    ObjectRef hitsPanel, freeDriveBack;
    ObjectRef loadingPanel;
    engine::Ref<engine::AudioSource> completesound;
    engine::Ref<engine::AudioSource> hitSound;
    engine::Ref<engine::AudioSource> button_sound;
    ObjectList playerCars; // index = "CurrentPlayer"; held hidden by the scene
    std::vector<engine::Prefab> Levels;  // entry n - 1 builds level n
    ObjectList modes;                     // entry m - 1 is the scenery of mode m
    std::vector<Placement> levelsPosition; // entry n - 1 places level n
    ObjectRef anim_Cam;
    engine::Ref<engine::Text> levelNo;
    engine::Ref<engine::Text> healthTxt;
    ObjectList deactiveOnSpeedDemo;
    ObjectList deactiveDirectionDemo;
    ObjectList deactiveBrakeDemo;
    ObjectRef rightBtn, leftBtn; // each with a Button and an Image
    engine::Ref<engine::Slider> gearSliderDemo;
    ObjectRef notification; // carries a ValueAnimation
    ObjectRef musicOnBtn, musicOffBtn, sfxOnBtn, sfxOffBtn;
    ObjectRef steeringRadio, btnRadio, tiltRadio;
    engine::Ref<engine::Image> steeringImg, btnImg, tiltImg;
    engine::Color settingEnable;
    engine::Color settingDisable;
    ObjectRef customAdsPanel, customAdsPanelSetting;
    ObjectList customAds, customAdsSetting;
    std::shared_ptr<engine::Material> parkingMat;
    std::shared_ptr<engine::Material> parkingGreenColor;
    std::shared_ptr<engine::Material> parkingDefaultColor;
    ObjectRef videoWarning; // carries a ValueAnimation
    ObjectRef doubleCoinsBtn;
    engine::Ref<engine::Text> coinsTxt;
    // The completion panel's account of this level: the coins paid (a
    // doubling adds the whole balance) and one star per hit spared.
    engine::Ref<engine::Text> rewardTxt;
    ObjectList completeStars;          // earned ones show gold, the others dim
    // The three things a star is earned for, in order no hits, time,
    // precision: each line carries a "Mark" image (a tick or a cross) and a
    // "Figure" text with what was measured.
    ObjectList scoreLines;
    ObjectRef perfectRibbon;           // shown when all three are met
    engine::Color scoreMet, scoreMissed;
    engine::Color starEarned, starMissed;
    ObjectRef allLevelsDonePanel;      // "next" after the very last level
    // Why level n cannot be played ("" when it can): "next" steps over such
    // a level, saying so on the loading panel's note and on the notice board.
    std::function<std::string(int)> levelFault;
    engine::Ref<engine::Text> loadingNote; // on the loading panel; hidden unless "next" skipped a level
    std::int32_t currentLevel = 0;
    std::int32_t cameraIndex = 0;
    ObjectRef complete_Particle; // carries a ParticleEffect
    bool isControlChanged = false;
    bool isPaused = false;
    std::int32_t defaultControlIndex = 0;

    // --- level start-up ---
    void resetParkingPoint();

    // --- completion and reward ---
    void completeAnimation() override;
    void checkLocks();
    void doubleYourCoins();
    void doubleCoinsReward();
    // Gold stars for the first `earned`, empty ones for the rest.
    void showStars(int earned);
    // The park just made, measured against the goal the car reached and
    // the level's par; kept in the record as the level's best.
    ParkStars scorePark();
    // The three lines, the stars and the ribbon for a park.
    void showScore(const ParkFigures& figures, const ParkStars& stars);
    // What the last park measured (zeros before one).
    const ParkFigures& lastPark() const { return lastPark_; }
    // "next" has no level to go to.
    bool isLastLevel() const;
    void disableVideoWarning();
    void carParked();
    engine::Sequence enableComplete();
    engine::Sequence loadscene();

    // --- command panel ---
    void AllGPButtons(std::string btnpress);
    void setSettings();
    void changeCamera();
    void skipCameraAnimation();
    void setHealthImage(int index) override;
    void playBtnSound();
    void disableSettingNotification();
    void callCustomAds();
    void disableCustomAds();
    void callCustomAdsSettings();
    void disableCustomAdsSettings();

    // --- tutorial demos ---
    void setSpeedDemoUI();
    void setBrakeDemoUI();
    void setReverseDemoUI();
    void setSpeedHand();
    void checkReverseHand() override;
    void enableDirectionDemo() override;
    void enableDirectionDemoRight() override;
    void enableBrakeDemo() override;
    void disableReverseDemo();
    void disableParkingDemo();
    void stopAnim();
    void enableSpeedDemo();
    void disableBrakeDemo();
    void disableDirectionDemoRight();
    void disableDirectionDemo();
    engine::Sequence checkSpeedHand();
    engine::Sequence checkDirectionDemo();
    // A counted hit during the steering demo ends it: the car stopped by a
    // hazard gets its gears, pause and normal speed back.
    void endDirectionDemoOnHit() override;

    // Back to the values of a fresh process (tests).
    static void resetStatics();

protected:
    void awake() override;
    void start() override;
    void onFocusChanged(bool hasFocus) override;

    // The rewarded video's outcome, from the ad manager: a finished one not
    // for the menu's offer doubles the coins; a failed one warns.
    bool videoFinished() override;
    bool videoFailed() override;

private:
    void startFreeDrive();
    void forceTouchButtons();
    void restorePlayerScheme();
    void chooseScheme(std::int32_t index);
    void advanceLevel();
    void applyFollowView(float height, float distance);
    void setKinematic(bool kinematic);
    bool sfxOn() const;
    engine::SequenceHandle directionCheck_; // the steering demo's check while it runs
    double levelStartTime_ = 0; // game time when the level started
    ParkFigures lastPark_;
    ParkStars lastStars_;
};

} // namespace game
