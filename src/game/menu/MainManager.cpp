/*
 * Brings the menu scene up in two steps, then turns button commands into panel switches and stored
 * settings. The start step resets the run's flags, loads the coins and the chosen car, and
 * schedules a second step that paints settings, locks, balance and car from those values. A
 * settings command writes the record first and then has the settings screen redrawn from it, so
 * the record leads and the static flags follow. Those statics outlive the scene, which is why a
 * scheme already set in this process is kept when the menu loads again.
 */
#include "game/menu/MainManager.h"

#include "engine/core/Notices.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Guard.h"
#include "engine/time/Time.h"
#include "game/menu/MenuSteps.h"
#include "game/boot/Sound.h"
#include "game/record/PlayerRecord.h"
#include "platform/Device.h"
#include "platform/Services.h"
#include "platform/VehicleController.h"
#include "game/ads/Ads_Manager.h"
#include "game/ads/CustomAdsManager.h"

namespace game {

using menu::hide;
using menu::show;

engine::Ref<MainManager> MainManager::instance;
std::int32_t MainManager::temp = 0;
bool MainManager::touchbtns = false;
bool MainManager::tilt = false;
bool MainManager::steering = false;
bool MainManager::isSoundOn = false;
bool MainManager::isSoundOff = false;
bool MainManager::isSfxOn = false;
std::int32_t MainManager::totalLevels = 0;
std::int32_t MainManager::classicTotalLevel = 0;
std::int32_t MainManager::modernTotalLevel = 0;
std::int32_t MainManager::ConeHurdels_TotalLevel = 0;
std::int32_t MainManager::challange_TotalLevel = 0;
bool MainManager::freeDrive = false;
bool MainManager::store_video = false;

namespace {
// Gap between start and its second step; the sound flags are not read from the record until it has
// passed.
constexpr double kSubMethodDelay = 0.2;
constexpr double kNotificationSeconds = 2.5;
constexpr float kMenuMusicVolume = 0.5f;

void rotate(const engine::RefList<engine::SceneObject>& list) { CustomAdsManager::instance->switchAds(list); }
using VehicleScheme = platform::VehicleController::Scheme;
void setVehicleScheme(VehicleScheme scheme) { platform::VehicleController::setScheme(scheme); }
} // namespace

// Binds names to methods so that they can be called by string. The names given to invoke, such as
// "startSubMethod" and "disableSettingNotification", must match these strings letter for letter; a
// rename has to change both places.
MainManager::MainManager() {
    answerAs("MainManager");
    answer("startSubMethod", [this] { startSubMethod(); });
    answer("disableSettingNotification", [this] { disableSettingNotification(); });
    answer("closeCoinsWarning", [this] { closeCoinsWarning(); });
    answer("closeVideoWarning", [this] { closeVideoWarning(); });
    answer("ShowInterstitialAd", [this] { ShowInterstitialAd(); });
    answer("Loading", [this] { Loading(); });
    answer("nextCar", [this] { nextCar(); });
    answer("previosuCar", [this] { previosuCar(); });
    answer("buyCar", [this] { buyCar(); });
    answer("thankuClicked", [this] { thankuClicked(); });
    answer("rateClicked", [this] { rateClicked(); });
    answer("closeRatePanel", [this] { closeRatePanel(); });
    answer("coinsOnVideo", [this] { coinsOnVideo(); });
    answer("openCoinsPanel", [this] { openCoinsPanel(); });
    answer("closeCoinsPanel", [this] { closeCoinsPanel(); });
    answer("showVideoWarning", [this] { showVideoWarning(); });
    answer("coinsRewardOnVideo", [this] { coinsRewardOnVideo(); });
}

// Clearing the three scheme flags also lets the next takeStoredScheme read the record again, since
// it does nothing while one of them is set.
void MainManager::resetStatics() {
    instance.reset();
    temp = 0;
    touchbtns = tilt = steering = false;
    isSoundOn = isSoundOff = isSfxOn = false;
    totalLevels = classicTotalLevel = modernTotalLevel = ConeHurdels_TotalLevel = challange_TotalLevel = 0;
    store_video = false;
    freeDrive = false;
}

// A flag already set wins over the record. With none set, a stored 1 sets steering alone, and a
// number outside 0 to 2 leaves all three false.
void MainManager::takeStoredScheme() {
    if (touchbtns || steering || tilt) return;
    switch (readInt(keys::CONTROLS)) {
    case 0: touchbtns = true; break;
    case 1: steering = true; break;
    case 2: tilt = true; break;
    default: break; // the vehicle controller's own default
    }
}

// The scheme is taken here rather than in start, so the flags are ready before the menu's deferred
// setup runs.
void MainManager::awake() {
    instance = this;
    takeSeat(Seat::Menu, *this);
    takeStoredScheme();
}

void MainManager::start() {
    // Steps 1 to 8 are one block: a failure there also leaves out the
    // deferred second step. The banners come after in a block of their own.
    engine::guard("MainManager.start", [&] {
        sync.reset();
        store_video = false;
        freeDrive = false;

        // The level counts go into statics before the achievement check further down, which judges
        // progress by them.
        totalLevels = levelLocks.count();
        classicTotalLevel = classicLevelCount;
        modernTotalLevel = modernLevelCount;
        ConeHurdels_TotalLevel = ConeHurdels_LevelCount;
        challange_TotalLevel = challange_LevelCount;

        // A working copy of the stored balance. The coins text is drawn from this copy, so code
        // that changes the stored coins must refresh it as well.
        currentCoins = readInt(keys::Coins);

        show(mainMenu);
        show(main_cam);
        hide(Car_sel_cam);

        // Runs once per record, because GAMESTART becomes 1 inside. It turns music and effects on
        // and gives the player car 0. It has to precede the read of CurrentPlayer below and the
        // deferred setSettings, which both depend on these values.
        if (readInt(keys::GAMESTART) == 0) {
            writeInt(keys::sound, 1);
            writeInt(keys::sfx, 1);
            writeInt(keys::GAMESTART, 1);
            writeInt(carKey(0), 1);
            writeInt(keys::CurrentPlayer, 0);
        }

        // The number indexes playerCars, so it must lie from 0 to count - 1. With five cars a
        // stored 5 is out of range: the notice calls it number 6, and car 0 is both selected and
        // stored.
        currentPlayer = readInt(keys::CurrentPlayer);
        if (currentPlayer < 0 || currentPlayer >= playerCars.count()) {
            // A record from a build with more cars: the first car, which
            // every player owns, takes its place, and the player hears why.
            engine::Notices::post("Your saved car (number " + std::to_string(currentPlayer + 1) +
                                  ") is not in this version of the game; the first car is selected instead.");
            currentPlayer = 0;
            writeInt(keys::CurrentPlayer, 0);
        }
        rotate(mainAds);
        invoke("startSubMethod", kSubMethodDelay);
    });

    // The reward and the achievements each get a guard of their own, so trouble in one does not
    // keep the other, or the banners, from running.
    engine::guard("MainManager.start daily reward", [&] { checkDailyReward(); });
    engine::guard("MainManager.start achievements", [&] { checkAchievements(); });

    engine::guard("MainManager.start banners", [&] {
        auto& ads = *Ads_Manager::Instance;
        ads.ShowSmallPlexaBanner();
        ads.HideLargePlexaBannerBL();
        ads.HideSmallBannerTopLeft();
        ads.HideLargeBannerTopRight();
        ads.HideSmallPlexaBannerLevels();
    });
}

// Paints what start has loaded: the balance text needs currentCoins and the car model needs
// currentPlayer, so this must not run before start has set them.
void MainManager::startSubMethod() {
    // Tested here, so a menu without the ad manager (loaded on its own)
    // still gets its settings, locks and balance.
    if (Ads_Manager::Instance) {
        Ads_Manager::Instance->HideSmallPlexaBanner();
        Ads_Manager::Instance->ShowSmallPlexaBanner();
    }

    hide(career_mode_effectimg);
    hide(classic_mode_effectimg);
    hide(Hurdles_mode_effectim);
    hide(challangeMode_effectImg);
    // The highest threshold is tested first, so one image at most is shown. A LevelPlayed of 45
    // fails 75 but passes 40 and shows the Hurdles image; below 20 none is shown.
    const int p = readInt(keys::LevelPlayed);
    if (p >= 75) show(challangeMode_effectImg);
    else if (p >= 40) show(Hurdles_mode_effectim);
    else if (p >= 20) show(classic_mode_effectimg);

    setSettings();
    Sound::instance->music().setVolume(kMenuMusicVolume);
    checkModeLocks();
    rateBtnStatus();
    setCoinsText();
    checkLocks();
    activateCurrentCar();
}

// Redraws the whole settings screen from the record, so callers must write their change before
// calling. A stored value outside the listed cases leaves its buttons and flags as they were.
void MainManager::setSettings() {
    switch (readInt(keys::sound)) {
    case 1: {
        isSoundOn = true;
        isSoundOff = false;
        // The button on show offers the opposite state: while music is on, only the one that turns
        // it off is visible.
        hide(musicOnBtn);
        show(musicOffBtn);
        auto& music = Sound::instance->music();
        // This method also runs after effects and scheme changes; without the test, each of those
        // could start the track again.
        if (!music.isPlaying()) music.play();
        break;
    }
    case 0:
        isSoundOn = false;
        isSoundOff = true;
        show(musicOnBtn);
        hide(musicOffBtn);
        Sound::instance->music().stop();
        break;
    default: break;
    }

    switch (readInt(keys::sfx)) {
    case 1:
        hide(sfxOnBtn);
        show(sfxOffBtn);
        isSfxOn = true;
        break;
    case 0:
        show(sfxOnBtn);
        hide(sfxOffBtn);
        isSfxOn = false;
        break;
    default: break;
    }

    // Colours one scheme as chosen and the other two as not. All three marks are hidden before the
    // right one is shown, so the previous choice needs no remembering.
    auto scheme = [&](engine::Ref<engine::Image>& chosen, engine::Ref<engine::Image>& other1,
                      engine::Ref<engine::Image>& other2, ObjectRef& mark) {
        chosen->color = settingEnable;
        other1->color = settingDisable;
        other2->color = settingDisable;
        hide(btnRadio);
        hide(steeringRadio);
        hide(tiltRadio);
        show(mark);
    };
    switch (readInt(keys::CONTROLS)) {
    case 0: scheme(btnImg, tiltImg, steeringImg, btnRadio); break;
    case 1: scheme(steeringImg, btnImg, tiltImg, steeringRadio); break;
    case 2: scheme(tiltImg, btnImg, steeringImg, tiltRadio); break;
    default: break;
    }
}

void MainManager::setCoinsText() { coinsTxt->text = std::to_string(currentCoins); }

void MainManager::disableSettingNotification() { hide(notification); }

// Relies on isSfxOn, which setSettings fills; the record itself is not read on each click.
void MainManager::playClick() {
    if (isSfxOn) button_sound->play();
}

// Without a connection the press does nothing.
void MainManager::openAddress(const std::string& url) {
    auto& device = platform::Services::device();
    if (device.internetReachable()) device.openUrl(url);
}

// Commands are matched by exact text, and an unknown one only clicks. The click comes before the
// command takes effect, so "SFXOFF" is still heard while "SFXON" is silent when effects were off.
void MainManager::btnClicks(std::string btns) {
    playClick();

    if (btns == "PLAY") {
        openCarSelection();
    } else if (btns == "SelectCar") {
        openModePanel();
        show(main_cam);
        hide(Car_sel_cam);
        if (Ads_Manager::Instance) Ads_Manager::Instance->ShowSmallPlexaBannerLevels();
    } else if (btns == "CSBACK") {
        closeCarSelection();
    } else if (btns == "modeBack") {
        closeModePanel();
        hide(main_cam);
        show(Car_sel_cam);
        if (Ads_Manager::Instance) {
            Ads_Manager::Instance->ShowSmallPlexaBanner();
            Ads_Manager::Instance->HideSmallPlexaBannerLevels();
        }
    } else if (btns == "Cone_hurdle_Mode") {
        select_HurdleMode();
    } else if (btns == "Classic") {
        selectClassicMode();
    } else if (btns == "Modern") {
        selectModernMode();
    } else if (btns == "challangeMode") {
        selectChallangeMode();
    } else if (btns == "LSBACK") {
        show(modePanel);
        hide(LevelSelectionObjs[0]);
        rotate(modeAds);
    } else if (btns == "SETTINGSOPEN") {
        show(settingPanel);
        hide(mainMenu);
        if (Ads_Manager::Instance) Ads_Manager::Instance->HideSmallPlexaBanner();
    } else if (btns == "SETTINGSCLOSE") {
        hide(settingPanel);
        show(mainMenu);
        if (Ads_Manager::Instance) Ads_Manager::Instance->ShowSmallPlexaBanner();
    } else if (btns == "SOUNDON") {
        writeInt(keys::sound, 1);
        setSettings();
    } else if (btns == "SOUNDOFF") {
        writeInt(keys::sound, 0);
        setSettings();
    } else if (btns == "SFXON") {
        writeInt(keys::sfx, 1);
        setSettings();
    } else if (btns == "SFXOFF") {
        writeInt(keys::sfx, 0);
        setSettings();
    } else if (btns == "BUTTONS") {
        // A scheme change touches four places: the flags, the record, the vehicle controller and
        // the screen. setSettings comes last because it reads the scheme from the record, not from
        // the flags.
        touchbtns = true;
        tilt = false;
        steering = false;
        writeInt(keys::CONTROLS, 0);
        setVehicleScheme(VehicleScheme::TouchButtons);
        setSettings();
    } else if (btns == "STEERING") {
        tilt = false;
        touchbtns = false;
        steering = true;
        writeInt(keys::CONTROLS, 1);
        setVehicleScheme(VehicleScheme::SteeringWheel);
        setSettings();
    } else if (btns == "TILT") {
        steering = false;
        touchbtns = false;
        tilt = true;
        writeInt(keys::CONTROLS, 2);
        setVehicleScheme(VehicleScheme::Tilt);
        setSettings();
    } else if (btns == "RIGHTDRIVE") {
        // A press while the notice is up is ignored, so each showing has one pending hide and
        // stays its full 2.5 s.
        if (!notification->activeSelf()) {
            show(notification);
            menu::restartAnimation(notification);
            invoke("disableSettingNotification", kNotificationSeconds);
        }
    } else if (btns == "QUITOPEN") {
        show(quitPanel);
        hide(mainMenu);
        rotate(quitAds);
        if (Ads_Manager::Instance) {
            Ads_Manager::Instance->HideSmallPlexaBanner();
            Ads_Manager::Instance->ShowLargePlexaBannerPanels();
        }
    } else if (btns == "QUITYES") {
        platform::Services::device().quit();
    } else if (btns == "QUITNO") {
        hide(quitPanel);
        show(mainMenu);
        rotate(mainAds);
        if (Ads_Manager::Instance) {
            Ads_Manager::Instance->ShowSmallPlexaBanner();
            Ads_Manager::Instance->HideLargePlexaBannerPanels();
        }
    } else if (btns == "RATE") {
        enableRatePanel();
    } else if (btns == "MORE") {
        openAddress(developerPageUrl);
    } else if (btns == "PRIVACY") {
        openAddress(privacyPolicyUrl);
    } else if (btns == "NextLevelPanel") {
        showNextLevelPanel();
    } else if (btns == "PreviousLevelPanel") {
        showPreviousLevelPanel();
    }
}

// Losing focus pauses the sound and stops scaled time; regaining it resumes sound and sets the
// scale to 1.
void MainManager::onFocusChanged(bool hasFocus) {
    engine::AudioListener::setPaused(!hasFocus);
    engine::Time::setTimeScale(hasFocus ? 1 : 0);
}

} // namespace game
