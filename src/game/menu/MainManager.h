#pragma once
// The controller of the menu scene: main menu, settings, quit prompt, car
// selection and buying, mode and level selection with the loading panel,
// the rate panel and the coins-for-a-video panel. Most buttons call
// btnClicks with a command string; the rest call the public operations.
//
// Every field below is set by the menu scene's builder; the private values
// start at zero. The statics outlive the scene and are read by the gameplay
// scene too: the controller-scheme flags, the effects switch, the level
// counts and store_video.

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/RefList.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/AsyncLoad.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/VideoRewardTaker.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game {

class MainManager : public engine::Behaviour, public VideoRewardTaker {
public:
    MainManager();

    static engine::Ref<MainManager> instance;

    using ObjectRef = engine::Ref<engine::SceneObject>;
    using ObjectList = engine::RefList<engine::SceneObject>;

    // --- main menu and settings ---
    ObjectRef mainMenu;
    ObjectRef quitPanel;
    ObjectRef settingPanel;
    ObjectRef notification; // carries a ValueAnimation
    ObjectRef musicOnBtn, musicOffBtn;
    ObjectRef sfxOnBtn, sfxOffBtn;
    ObjectRef steeringRadio, btnRadio, tiltRadio;
    engine::Ref<engine::Image> steeringImg, btnImg, tiltImg;
    engine::Color settingEnable;
    engine::Color settingDisable;

    // --- car selection ---
    ObjectList CarSelectionObjs; // [0] screen, [1] shown with main menu and car selection
    ObjectList playerCars;       // index = car number
    ObjectList carSpecs;         // each carries a ValueAnimation
    ObjectRef nextBtn, previousBtn, selectBtn, buyBtn;
    ObjectRef noCoinsWarning;
    engine::Ref<engine::Text> purchaseCarTxt;
    std::vector<std::int32_t> carPrice;
    std::vector<bool> carOffered; // by car number; browsing steps over a car that is not offered

    // --- paint and wheels of the car on show (an owned car only) ---
    ObjectRef carLookOpenBtn, carLookDoneBtn; // open and close the look card in the stats card's place
    ObjectRef carLookPanel;
    // Shows a car's stored look on its turntable model and on the look
    // card's paint and wheel buttons (their colours, prices and the chosen mark).
    std::function<void(int)> showCarLook;

    // --- modes ---
    ObjectRef modePanel;
    ObjectRef Cone_hurdleModeLock, ExtremeLock;
    ObjectRef challangeModeLock, ChallengeLock;
    ObjectRef Modern_ModeLock, ModernLock;
    ObjectRef career_mode_effectimg, classic_mode_effectimg, Hurdles_mode_effectim, challangeMode_effectImg;
    engine::Ref<engine::Text> freeDriveTxt; // "OFF", or "ON: CHOOSE A LOT"
    // Set when the level about to load is a free drive: its lot with the
    // props standing, no goal, no hits counted. Read by the gameplay scene;
    // the menu's start clears it.
    static bool freeDrive;

    // --- levels ---
    ObjectList LevelSelectionObjs; // [0] screen, [1] loading panel, [2]..[5] grids of modes 1..4
    ObjectList levelLocks;         // index = level number - 2
    ObjectList levelBtns;          // index = level number - 1
    ObjectList levelEffects;       // index = level number - 1
    // True for a level whose file cannot be used: its button stays greyed
    // out, and for unlocking it counts as passed.
    std::function<bool(int)> levelUnavailable;
    int classicLevelCount = 0;
    int modernLevelCount = 0;
    int ConeHurdels_LevelCount = 0;
    int challange_LevelCount = 0;
    ObjectRef levelNextBtn, levelPreviousBtn;
    ObjectList mode1LevelPanel, mode2LevelPanel, mode3LevelPanel, mode4LevelPanel;

    // --- cross-promotion areas ---
    ObjectList quitAds, rate1, rate2, mainAds, modeAds, levelAds;

    // --- rate and coins panels ---
    ObjectRef ratePanel, rateAnimatedPanel, rateBtn, thankuBtn, rateEnabled, rateCloseBtn;
    engine::RefList<engine::Image> stars;
    ObjectRef coinsPanel;
    ObjectRef videoWarning;

    // --- the daily reward card ---
    ObjectRef dailyCard;
    engine::Ref<engine::Text> dailyDayTxt, dailyCoinsTxt;
    ObjectList dailyTiles; // one per day of the streak, each with "Done" and "Today" marks

    // --- achievements and the player's figures ---
    ObjectRef achievementsScreen;
    ObjectList achievementPages;
    ObjectRef achievementNextBtn, achievementPreviousBtn;
    // Shows every achievement's progress, its claim button or tick, and the figures.
    std::function<void()> showAchievements;

    // --- sounds ---
    engine::Ref<engine::AudioSource> button_sound;
    engine::Ref<engine::AudioSource> next_pre_audio;

    // The level number last chosen.
    static std::int32_t temp;
    // Controller scheme chosen in this run: exactly one is set after a scheme
    // command; all three are false at application start.
    static bool touchbtns;
    static bool tilt;
    static bool steering;
    static bool isSoundOn;
    static bool isSoundOff;
    // Mirror of the stored "sfx" for the click sound.
    static bool isSfxOn;

    engine::Ref<engine::Text> coinsTxt;

    // Number of lockable levels (all levels minus one) and the four band sizes,
    // copied from the menu's configuration at its start-up.
    static std::int32_t totalLevels;
    static std::int32_t classicTotalLevel;
    static std::int32_t modernTotalLevel;
    static std::int32_t ConeHurdels_TotalLevel;
    static std::int32_t challange_TotalLevel;

    ObjectRef main_cam, Car_sel_cam;

    // Set while the menu's coin offer is open, so a finished rewarded video
    // pays the menu's 100 coins instead of the level's doubling.
    static bool store_video;

    // Outside addresses, filled from the settings by the scene builder.
    std::string storePageUrl;
    std::string developerPageUrl;
    std::string privacyPolicyUrl;

    // --- operations bound to buttons or called by other parts ---
    void btnClicks(std::string btns);
    void SelectLevel(int Levelno);
    void nextCar();
    void previosuCar();
    void buyCar();
    // A paint or rim style of the look card: chosen when owned, else bought
    // (and chosen) when the coins reach its price, else the warning.
    void pickPaint(int paint);
    void pickWheels(int style);
    void openCarLook();
    void closeCarLook();
    void starClicked(int index);
    void thankuClicked();
    void rateClicked();
    void closeRatePanel();
    void coinsOnVideo();
    void openCoinsPanel();
    void closeCoinsPanel();
    // The daily card's button: pays today's reward and closes the card.
    void collectDailyReward();
    // The achievements screen: opened from the main menu, paged, each
    // earned achievement's coins taken with its claim button.
    void openAchievements();
    void closeAchievements();
    void nextAchievementPage();
    void previousAchievementPage();
    void claimAchievement(int index);
    // The mode panel's free-drive switch.
    void toggleFreeDrive();
    // Called by the ad manager with a rewarded video's outcome.
    void showVideoWarning();
    void coinsRewardOnVideo();

    // Back to the values of a fresh process (tests).
    // Sets the scheme flag of the stored "CONTROLS" when no scheme command
    // has set one in this process yet: the player's scheme from the last
    // run holds from the first frame of either scene, not only in Settings.
    static void takeStoredScheme();

    static void resetStatics();

protected:
    void awake() override;
    void start() override;
    void onFocusChanged(bool hasFocus) override;

    // The rewarded video's outcome, from the ad manager: a video for the
    // coin offer (store_video) pays only while the coins panel shows.
    void videoNotReady() override;
    bool videoFinished() override;
    bool videoFailed() override;

private:
    void startSubMethod();
    void setSettings();
    void setCoinsText();
    void disableSettingNotification();

    // modes and levels
    void openModePanel();
    void closeModePanel();
    void checkModeLocks();
    void selectClassicMode();
    void selectModernMode();
    void select_HurdleMode();
    void selectChallangeMode();
    void selectMode(int mode, int grid, int firstLevel);
    void showFreeDrive();
    void setLevelPanel();
    void showLevelPanel(ObjectList& pages);
    void showNextLevelPanel();
    void showPreviousLevelPanel();
    ObjectList* pagesOfSelectedMode();
    void checkLocks();
    int openingProgress() const;
    void enableLoadingPanel();
    void ShowInterstitialAd();
    void Loading();

    // cars
    void openCarSelection();
    void closeCarSelection();
    void activateCurrentCar();
    void setNavigationBtn();
    int offeredCarFrom(int from, int step) const;
    void disableAllCarSpecs();
    void enableCarSpecs();
    void disableCarSpecs();
    void checkCarStatus();
    void closeCoinsWarning();
    void switchCar(int step);
    void refreshCarLook();
    void warnNoCoins();

    // rate and coins
    void enableRatePanel();
    void setStarsUI(int index);
    void rateBtnStatus();
    void closeVideoWarning();
    void checkDailyReward();
    void checkAchievements();
    void showAchievementPage();

    void playClick();
    void openAddress(const std::string& url);

    int selectedMode = 0;
    int levelPanelIndex = 0;
    std::int32_t currentCoins = 0;
    int currentPlayer = 0;
    int achievementPage = 0;
    std::shared_ptr<engine::AsyncLoad> sync;
};

} // namespace game
