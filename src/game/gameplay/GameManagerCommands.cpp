/*
 * Carries out the in-game panel's commands and keeps the settings buttons in step with the stored
 * record. A press reaches AllGPButtons as a string, and its branch acts on the scene or writes a
 * key and lets setSettings redraw from it. The record is thus the shared state through which the
 * scheme, the sounds and the next level travel. Going on runs from isLastLevel to advanceLevel,
 * which writes the level number before the delayed reload.
 */
#include "game/gameplay/GameManager.h"

#include "engine/anim/ValueAnimation.h"
#include "engine/core/Guard.h"
#include "engine/core/Notices.h"
#include "engine/input/Rumble.h"
#include "engine/scene/Scenes.h"
#include "engine/time/Time.h"
#include "game/menu/MainManager.h"
#include "game/boot/Sound.h"
#include "game/common/Need.h"
#include "game/cameras/Cam_Move_Anim.h"
#include "game/record/LevelNumbering.h"
#include "game/record/PlayerRecord.h"
#include "platform/VehicleController.h"
#include "game/ads/Ads_Manager.h"
#include "game/ads/CustomAdsManager.h"


#include <string>
#include <vector>

namespace game {

namespace {

constexpr int kMenuScene = 1;
constexpr int kPausePanel = 0;
constexpr int kSettingsPanel = 3;
// Game time creeps instead of stopping: ten real seconds of pause add 0.01 s. The value holds
// until another call sets it, so resume, retry and main put 1 back.
constexpr double kPauseTimeScale = 0.001;

struct FollowView {
    float height;
    float distance;
};
// The camera button's views by cameraIndex; 0 is the start-up view.
constexpr FollowView kViews[4] = {{2.8f, 4.5f}, {7.0f, 10.0f}, {1.4f, 4.1f}, {5.0f, -6.0f}};

// Null when there is no ad manager, so callers test the pointer first.
Ads_Manager* adManager() { return Ads_Manager::Instance.tryGet(); }

void loadingBannerSet(Ads_Manager& ads) {
    ads.ShowSmallBannerTopLeft();
    ads.ShowLargeBannerTopRight();
    ads.ShowLargePlexaBannerLoading();
    ads.HideSmallPlexaBannerLevels();
    ads.ShowLargePlexaBannerBL();
}

// Changes the flags, the stored choice and the vehicle controller together, so that they agree.
// Since the write replaces the player's own stored choice, a temporary switch has to be undone
// through restorePlayerScheme.
void setScheme(bool touch, bool steer, bool tilt, std::int32_t stored, platform::VehicleController::Scheme scheme) {
    MainManager::touchbtns = touch;
    MainManager::steering = steer;
    MainManager::tilt = tilt;
    writeInt(keys::CONTROLS, stored);
    platform::VehicleController::setScheme(scheme);
}

} // namespace

// Matches the command exactly, case included: "pause" works, while "PAUSE" or any other unknown
// text does nothing. A return in a branch ends the whole command, and a step that throws skips
// those after it.
void GameManager::AllGPButtons(std::string btnpress) {
    engine::guard("GameManager.AllGPButtons", [&] {
        const std::string& cmd = btnpress;
        if (cmd == "pause") {
            playBtnSound();
            isPaused = true;
            setKinematic(true);
            GpPannels[kPausePanel]->setActive(true);
            completeCam->setActive(false);
            if (Ads_Manager* ads = adManager()) {
                ads->ShowSmallBannerTopLeft();
                ads->ShowLargeBannerTopRight();
                ads->ShowSmallPlexaBannerLevels();
                ads->ShowLargePlexaBannerBL();
                if (readInt(keys::LEVELNUMBER) != 1) ads->Show_Vantro_Plexa();
            }
            engine::Time::setTimeScale(kPauseTimeScale);
        } else if (cmd == "resume") {
            playBtnSound();
            isPaused = false;
            setKinematic(false);
            engine::Time::setTimeScale(1);
            GpPannels[kPausePanel]->setActive(false);
            completeCam->setActive(true);
            if (Ads_Manager* ads = adManager()) {
                ads->HideSmallBannerTopLeft();
                ads->HideLargeBannerTopRight();
                ads->HideSmallPlexaBannerLevels();
                ads->HideLargePlexaBannerBL();
            }
        } else if (cmd == "retry") {
            playBtnSound();
            isPaused = false;
            loadingPanel->setActive(true);
            engine::Time::setTimeScale(1);
            if (Ads_Manager* ads = adManager()) {
                ads->HideLargePlexaBanner();
                ads->HideLargePlexaBannerPanels();
                loadingBannerSet(*ads);
                ads->Show_Vantro_Plexa();
            }
            // Nothing is written to the level number here, so the reload builds the same level
            // again.
            startSequence(loadscene());
        } else if (cmd == "main") {
            playBtnSound();
            isPaused = false;
            loadingPanel->setActive(true);
            engine::Time::setTimeScale(1);
            // A lesson's switch of scheme was stored too; without this the menu would find the
            // lesson's scheme in the record, not the player's.
            if (isControlChanged) restorePlayerScheme();
            if (Ads_Manager* ads = adManager()) {
                ads->HideLargePlexaBanner();
                ads->HideLargePlexaBannerPanels();
            }
            engine::Scenes::load(kMenuScene);
        } else if (cmd == "next") {
            playBtnSound();
            if (isLastLevel()) {
                // Nothing comes after the very last level: say so, and the
                // card's own button leads back to the menu.
                allLevelsDonePanel->setActive(true);
                return;
            }
            loadingPanel->setActive(true);
            engine::Time::setTimeScale(1);
            if (Ads_Manager* ads = adManager()) loadingBannerSet(*ads);
            advanceLevel();
            if (Ads_Manager* ads = adManager()) {
                ads->HideLargePlexaBanner();
                ads->HideLargePlexaBannerPanels();
            }
        } else if (cmd == "SETTINGSOPEN") {
            playBtnSound();
            // Settings hold the car still but leave isPaused and the time scale alone, so when
            // they are opened during a drive the clock runs on.
            setKinematic(true);
            GpPannels[kSettingsPanel]->setActive(true);
        } else if (cmd == "SETTINGSCLOSE") {
            playBtnSound();
            GpPannels[kSettingsPanel]->setActive(false);
            setKinematic(false);
        } else if (cmd == "SOUNDON") {
            playBtnSound();
            writeInt(keys::sound, 1);
            setSettings();
        } else if (cmd == "SOUNDOFF") {
            playBtnSound();
            writeInt(keys::sound, 0);
            setSettings();
        } else if (cmd == "SFXON") {
            // Reads "sfx" before writing it: no click when it was off.
            playBtnSound();
            writeInt(keys::sfx, 1);
            setSettings();
        } else if (cmd == "SFXOFF") {
            writeInt(keys::sfx, 0);
            setSettings();
        } else if (cmd == "BUTTONS") {
            playBtnSound();
            chooseScheme(0);
        } else if (cmd == "STEERING") {
            playBtnSound();
            chooseScheme(1);
        } else if (cmd == "TILT") {
            playBtnSound();
            chooseScheme(2);
        } else if (cmd == "RIGHTDRIVE") {
            playBtnSound();
            // While the note shows, a press only clicks. Starting it over would leave the first
            // press's hide pending, which would cut the second showing short of its 2.5 s.
            if (notification->activeSelf()) return;
            notification->setActive(true);
            component<engine::ValueAnimation>(*notification, "value animation").restart();
            invoke("disableSettingNotification", 2.5);
        }
    });
}

// Writes "LEVELNUMBER" (and "Mode" at a band's end) before the reload,
// which only happens after loadscene's 4 s; after the last Challenge level
// it goes back to the menu and writes nothing.
bool GameManager::isLastLevel() const {
    // Only asks, and writes nothing. It does not look at levelFault: when levels remain but none
    // of them can be played it still answers false, and advanceLevel then leads to the menu.
    const BandCounts counts{MainManager::classicTotalLevel, MainManager::modernTotalLevel,
                            MainManager::ConeHurdels_TotalLevel, MainManager::challange_TotalLevel};
    return game::nextLevel(currentLevel, readInt(keys::Mode), counts).backToMenu;
}

// A level whose file cannot be used is stepped over: each one skipped is a
// notice with its fault, and the loading panel says where play goes on.
// With none left to play, the menu (whose notice board says so). The
// progress is not touched: the menu's grid counts such levels as passed.
void GameManager::advanceLevel() {
    const BandCounts counts{MainManager::classicTotalLevel, MainManager::modernTotalLevel,
                            MainManager::ConeHurdels_TotalLevel, MainManager::challange_TotalLevel};
    // With no levelFault set, every level counts as playable; that test comes first because
    // calling an empty std::function throws.
    const auto unplayable = [this](int n) { return levelFault && !levelFault(n).empty(); };
    std::vector<int> skipped;
    const NextLevel next = game::nextPlayableLevel(currentLevel, readInt(keys::Mode), counts, unplayable, &skipped);
    for (int n : skipped)
        engine::Notices::post("Level " + std::to_string(n) + " cannot be played and was skipped: " + levelFault(n));
    if (!skipped.empty()) {
        // Names only the first and last skipped level, which suits a run without gaps. From level
        // 3 with 4 and 5 skipped, the note reads "LEVELS 4 TO 5 CANNOT BE PLAYED - ON TO LEVEL 6".
        const std::string levels = skipped.size() == 1 ? "LEVEL " + std::to_string(skipped.front())
                                                       : "LEVELS " + std::to_string(skipped.front()) + " TO " +
                                                             std::to_string(skipped.back());
        if (next.backToMenu)
            engine::Notices::post("No level after level " + std::to_string(currentLevel) +
                                  " can be played: back to the menu");
        else if (loadingNote) {
            loadingNote->text = levels + " CANNOT BE PLAYED - ON TO LEVEL " + std::to_string(*next.levelNumber);
            loadingNote->object().setActive(true);
        }
    }
    // The menu loads without loadscene's wait, and the return keeps the stored level number and
    // mode as they were.
    if (next.backToMenu) {
        engine::Scenes::load(kMenuScene);
        return;
    }
    if (next.levelNumber) writeInt(keys::LEVELNUMBER, *next.levelNumber);
    startSequence(loadscene());
    if (next.mode) writeInt(keys::Mode, *next.mode);
}

// A scheme command's effect without its click: the player's press clicks,
// a switch the lessons make (and undo) for the player is silent, so the only
// sound of a lesson level's start is its music.
void GameManager::chooseScheme(std::int32_t index) {
    using Scheme = platform::VehicleController::Scheme;
    // The index is also the number stored under CONTROLS. Any other index returns before
    // setSettings, so neither the record nor the panel changes.
    switch (index) {
    case 0: setScheme(true, false, false, 0, Scheme::TouchButtons); break;
    case 1: setScheme(false, true, false, 1, Scheme::SteeringWheel); break;
    case 2: setScheme(false, false, true, 2, Scheme::Tilt); break;
    default: return;
    }
    setSettings();
}

void GameManager::restorePlayerScheme() { chooseScheme(defaultControlIndex); }

// Brings the buttons, the music and isSfxOn into line with the record, so callers must write their
// key first.
void GameManager::setSettings() {
    engine::guard("GameManager.setSettings", [&] {
        const std::int32_t sound = readInt(keys::sound);
        if (sound == 1) {
            // Music already playing is left alone, so changing another setting does not start the
            // track over. A stored value other than 0 or 1 changes nothing here.
            if (Sound::instance.alive() && !Sound::instance->music().isPlaying()) Sound::instance->music().play();
            musicOnBtn->setActive(false);
            musicOffBtn->setActive(true);
        } else if (sound == 0) {
            if (Sound::instance.alive()) Sound::instance->music().stop();
            musicOnBtn->setActive(true);
            musicOffBtn->setActive(false);
        }
        const std::int32_t sfx = readInt(keys::sfx);
        if (sfx == 1) {
            sfxOnBtn->setActive(false);
            sfxOffBtn->setActive(true);
            MainManager::isSfxOn = true;
        } else if (sfx == 0) {
            sfxOnBtn->setActive(true);
            sfxOffBtn->setActive(false);
            MainManager::isSfxOn = false;
        }
        const std::int32_t controls = readInt(keys::CONTROLS);
        // An unknown scheme leaves the colours and radio marks as they last were; the sound
        // buttons are already up to date by now.
        if (controls < 0 || controls > 2) return;
        btnImg->color = controls == 0 ? settingEnable : settingDisable;
        steeringImg->color = controls == 1 ? settingEnable : settingDisable;
        tiltImg->color = controls == 2 ? settingEnable : settingDisable;
        btnRadio->setActive(controls == 0);
        steeringRadio->setActive(controls == 1);
        tiltRadio->setActive(controls == 2);
    });
}

// Steps through the views in a ring: from 0 the presses give 1, 2, 3 and 0 again, so the first one
// leads to height 7 and distance 10.
void GameManager::changeCamera() {
    engine::guard("GameManager.changeCamera", [&] {
        // Reverse keeps the chosen view until drive is selected.
        reverse_level = true;
        cameraIndex = cameraIndex < 3 ? cameraIndex + 1 : 0;
        // The step above never goes past 3, so only a negative index could miss the table; it
        // falls back to view 0.
        const FollowView& view = kViews[cameraIndex < 0 ? 0 : cameraIndex];
        applyFollowView(view.height, view.distance);
    });
}

void GameManager::skipCameraAnimation() {
    engine::guard("GameManager.skipCameraAnimation", [&] {
        skipBtn->setActive(false);
        _controls->setActive(true);
        completeCam->setActive(true);
        Cam_Move_Anim::is_move = false;
        Cam_Move_Anim::instance->object().setActive(false);
    });
}

// The index counts from 0: 0 shows as "1/3" and 2 as "3/3". The text changes even with effects
// off, unlike the sound and the shake.
void GameManager::setHealthImage(int index) {
    engine::guard("GameManager.setHealthImage", [&] {
        healthTxt->text = std::to_string(index + 1) + "/3";
        if (sfxOn()) {
            hitSound->play();
            engine::Rumble::play(0.8f, 0.25); // the pad shakes with the hit
        }
    });
}

void GameManager::playBtnSound() {
    engine::guard("GameManager.playBtnSound", [&] {
        if (sfxOn()) button_sound->play();
    });
}

// Run by RIGHTDRIVE's delayed call, which gives this method's name as text, so the two must be
// renamed together.
void GameManager::disableSettingNotification() {
    engine::guard("GameManager.disableSettingNotification", [&] { notification->setActive(false); });
}

// --- promotion areas ---

void GameManager::callCustomAdsSettings() {
    engine::guard("GameManager.callCustomAdsSettings", [&] {
        customAdsPanelSetting->setActive(true);
        CustomAdsManager::instance->switchAds(customAdsSetting);
    });
}

// Stopping takes no list: the settings and pause areas share one CustomAdsManager, so closing
// either stops whatever is being switched.
void GameManager::disableCustomAdsSettings() {
    engine::guard("GameManager.disableCustomAdsSettings", [&] {
        customAdsPanelSetting->setActive(false);
        CustomAdsManager::instance->stopSwitchingAds();
    });
}

void GameManager::disableCustomAds() {
    engine::guard("GameManager.disableCustomAds", [&] {
        customAdsPanel->setActive(false);
        CustomAdsManager::instance->stopSwitchingAds();
    });
}

// The pause panel's promotion area stays empty.
void GameManager::callCustomAds() {}

} // namespace game
