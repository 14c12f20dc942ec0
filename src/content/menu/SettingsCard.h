#pragma once
// The settings card: music and effects switches, the parking aids, the
// Graphics setting (Low, Medium, High), the three steering schemes,
// RIGHT-HAND DRIVE and its notice. One look and one wording wherever it
// opens: from the main menu and from the pause panel's gear. Each scene puts
// its own pieces in the bottom row's free part (the menu its links, play its
// promotion tile).

#include "engine/core/Color.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"

#include <functional>
#include <string>

namespace content::menu {

struct SettingsCard {
    engine::SceneObject* card = nullptr;   // the card, named "Card"
    engine::SceneObject* extras = nullptr; // 400 x 96 at the right of the bottom row, empty
    // Switches: the "on" button shows while the sound is off, and turns it on.
    engine::SceneObject *musicOn = nullptr, *musicOff = nullptr, *sfxOn = nullptr, *sfxOff = nullptr;
    engine::SceneObject *buttonsRadio = nullptr, *steeringRadio = nullptr, *tiltRadio = nullptr;
    engine::Image *buttonsIcon = nullptr, *steeringIcon = nullptr, *tiltIcon = nullptr;
    engine::SceneObject* notification = nullptr; // "RIGHTDRIVE"'s, with a value animation
    engine::Color chosen, other;                 // the scheme icons' tints

    // Into the scene controller's fields of the same meaning (the menu's and
    // play's controllers name them alike).
    template <class Controller>
    void giveTo(Controller& c) const {
        c.musicOnBtn = *musicOn;
        c.musicOffBtn = *musicOff;
        c.sfxOnBtn = *sfxOn;
        c.sfxOffBtn = *sfxOff;
        c.btnRadio = *buttonsRadio;
        c.steeringRadio = *steeringRadio;
        c.tiltRadio = *tiltRadio;
        c.btnImg = *buttonsIcon;
        c.steeringImg = *steeringIcon;
        c.tiltImg = *tiltIcon;
        c.notification = *notification;
        c.settingEnable = chosen;
        c.settingDisable = other;
    }
};

// Builds the card on `panel` (a full-screen shade). `command` gives the click
// action of a setting command ("SOUNDON", "BUTTONS", "RIGHTDRIVE"...);
// `close` is the close button's, which the Back key presses too.
SettingsCard buildSettingsCard(engine::Scene& s, engine::SceneObject& panel,
                               const std::function<std::function<void()>(const std::string&)>& command,
                               std::function<void()> close);

} // namespace content::menu
