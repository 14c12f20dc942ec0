#include "content/menu/SettingsCard.h"

#include "content/menu/MenuButton.h"
#include "content/menu/RecordChoice.h"
#include "content/menu/RecordSwitch.h"
#include "content/ui/UiKit.h"
#include "engine/anim/ValueAnimation.h"
#include "engine/ui/Text.h"
#include "game/record/PlayerRecord.h"

namespace content::menu {

using namespace content::ui;

namespace {

using Command = std::function<std::function<void()>(const std::string&)>;

struct Switch {
    engine::SceneObject* on;
    engine::SceneObject* off;
};

// Half a row: the name at the left, the switch at the right. ON (green,
// the picture) shows while the sound plays; OFF (grey, struck through)
// while not. Music and effects share a row, as the parking aids do.
Switch soundSwitch(engine::Scene& s, engine::SceneObject& card, const std::string& what, float x, float y,
                   const std::string& symbol, const std::string& onCommand, const std::string& offCommand,
                   const Command& command) {
    auto& half = group(s, what, &card, {{0.5f, 0}, {x, y}, {300, 64}});
    auto& l = label(s, what + "Label", &half, {{0, 0.5f}, {0, 0}, {170, 50}}, what, 28, palette::white, true);
    l.align = engine::TextAlign::Left;
    auto& on = button(s, what + "On", &half, {{1, 0.5f}, {0, 0}, {130, 56}}, palette::cardLight, "OFF",
                      symbol + "-off", command(onCommand), 28, 24);
    auto& off = button(s, what + "Off", &half, {{1, 0.5f}, {0, 0}, {130, 56}}, palette::green, "ON", symbol,
                       command(offCommand), 28, 24);
    return {&on, &off};
}

struct Scheme {
    engine::Image* icon;
    engine::SceneObject* radio;
};

// One steering scheme: its picture (tinted when chosen), its name and the
// radio mark in the corner.
Scheme schemeCard(engine::Scene& s, engine::SceneObject& row, const std::string& name, float x, const std::string& command,
                  const Command& commands) {
    auto& c = button(s, name, &row, {{0.5f, 0.5f}, {x, 0}, {170, 140}}, palette::cardLight, "", "", commands(command), 20);
    engine::Image* icon = nullptr;
    if (command == "TILT") {
        // A phone held sideways: the tilt scheme.
        auto& p = card(s, "Icon", &c, {{0.5f, 0.5f}, {0, -16}, {92, 54}}, palette::white, 10);
        icon = p.get<engine::Image>();
        card(s, "Screen", &p, {{0.5f, 0.5f}, {0, 0}, {72, 40}}, {0.1f, 0.13f, 0.2f, 1}, 4);
    } else {
        icon = &picture(s, "Icon", &c, {{0.5f, 0.5f}, {0, -16}, {76, 76}}, command == "STEERING" ? "wheel" : "pedal");
    }
    label(s, "Caption", &c, {{0.5f, 1}, {0, -10}, {160, 30}}, command, 20, palette::white, true);
    auto& mark = card(s, "Radio", &c, {{1, 0}, {-8, 8}, {34, 34}}, palette::green, 17);
    picture(s, "Check", &mark, {{0.5f, 0.5f}, {0, 0}, {26, 26}}, "check");
    mark.setActive(false);
    return {icon, &mark};
}

// One parking-aid switch, half a row wide: its name, then ON (green) or
// OFF (grey) as the record says; a tap turns it over.
void aidSwitch(engine::Scene& s, engine::SceneObject& row, const std::string& name, const std::string& caption,
               float x, std::string_view key, std::int32_t onValue, std::int32_t offValue) {
    auto& half = group(s, name, &row, {{0.5f, 0.5f}, {x, 0}, {300, 64}});
    auto& l = label(s, "Label", &half, {{0, 0.5f}, {0, 0}, {180, 50}}, caption, 24, palette::white, true);
    l.align = engine::TextAlign::Left;
    auto& sw = half.add<RecordSwitch>();
    sw.key = std::string(key);
    sw.onValue = onValue;
    sw.offValue = offValue;
    engine::Ref<RecordSwitch> ref(sw);
    auto& on = button(s, "On", &half, {{1, 0.5f}, {0, 0}, {120, 56}}, palette::green, "ON", "",
                      [ref] { ref->turn(false); }, 28, 24);
    auto& off = button(s, "Off", &half, {{1, 0.5f}, {0, 0}, {120, 56}}, palette::cardLight, "OFF", "",
                       [ref] { ref->turn(true); }, 28, 24);
    sw.onShown = on;
    sw.offShown = off;
}

// The Graphics row: its name, then LOW, MEDIUM and HIGH, the one the record
// holds in green (the first start's measured choice until the player picks).
void graphicsRow(engine::Scene& s, engine::SceneObject& card, float y) {
    auto& row = group(s, "Graphics", &card, {{0.5f, 0}, {0, y}, {620, 64}});
    auto& l = label(s, "Label", &row, {{0, 0.5f}, {0, 0}, {200, 50}}, "Graphics", 28, palette::white, true);
    l.align = engine::TextAlign::Left;
    auto& choice = row.add<RecordChoice>();
    choice.key = std::string(game::keys::Graphics);
    choice.chosen = palette::green;
    choice.other = palette::cardLight;
    engine::Ref<RecordChoice> ref(choice);
    const struct {
        const char* name;
        const char* caption;
        std::int32_t value;
        float x;
    } options[] = {{"Low", "LOW", 1, -280}, {"Medium", "MEDIUM", 2, -140}, {"High", "HIGH", 3, 0}};
    for (const auto& o : options) {
        auto& b = button(s, o.name, &row, {{1, 0.5f}, {o.x, 0}, {130, 56}}, palette::cardLight, o.caption, "",
                         [ref, v = o.value] { ref->choose(v); }, 24, 22);
        choice.options.push_back({o.value, engine::Ref<engine::Image>(*b.get<engine::Image>())});
    }
}

} // namespace

SettingsCard buildSettingsCard(engine::Scene& s, engine::SceneObject& panel, const Command& command,
                               std::function<void()> close) {
    SettingsCard out;
    auto& c = card(s, "Card", &panel, {{0.5f, 0.5f}, {0, 0}, {760, 700}}, palette::card, 30);
    c.get<engine::Image>()->outline = {1, 1, 1, 0.12f};
    out.card = &c;
    label(s, "Title", &c, {{0.5f, 0}, {0, 40}, {400, 50}}, "SETTINGS", 40, palette::white, true);
    asBack(roundButton(s, "Close", &c, {{1, 0}, {-20, 20}, {60, 60}}, palette::red, "close", std::move(close)));

    const Switch music = soundSwitch(s, c, "Music", -160, 112, "music", "SOUNDON", "SOUNDOFF", command);
    const Switch effects = soundSwitch(s, c, "Effects", 160, 112, "sfx", "SFXON", "SFXOFF", command);
    out.musicOn = music.on;
    out.musicOff = music.off;
    out.sfxOn = effects.on;
    out.sfxOff = effects.off;

    // The parking aids: the guide lines ahead of the car in D (off unless
    // chosen) and the sensors' beeps (on unless silenced).
    auto& aids = group(s, "Aids", &c, {{0.5f, 0}, {0, 208}, {620, 64}});
    aidSwitch(s, aids, "GuidesAhead", "GUIDES IN D", -160, game::keys::GuideLinesAhead, 1, 0);
    aidSwitch(s, aids, "SensorBeeps", "SENSOR BEEPS", 160, game::keys::SensorBeepsOff, 0, 1);

    graphicsRow(s, c, 304);

    auto& controlsTitle = label(s, "ControlsTitle", &c, {{0, 0}, {70, 376}, {300, 40}}, "Controls", 28,
                                palette::white, true);
    controlsTitle.align = engine::TextAlign::Left;
    auto& schemes = group(s, "Schemes", &c, {{0.5f, 0}, {0, 418}, {620, 140}});
    const Scheme buttons = schemeCard(s, schemes, "Buttons", -200, "BUTTONS", command);
    const Scheme steering = schemeCard(s, schemes, "Steering", 0, "STEERING", command);
    const Scheme tilt = schemeCard(s, schemes, "Tilt", 200, "TILT", command);
    out.buttonsIcon = buttons.icon;
    out.buttonsRadio = buttons.radio;
    out.steeringIcon = steering.icon;
    out.steeringRadio = steering.radio;
    out.tiltIcon = tilt.icon;
    out.tiltRadio = tilt.radio;
    out.chosen = palette::orange;
    out.other = {0.55f, 0.60f, 0.70f, 1.0f};

    // The bottom row, under the schemes: RIGHT-HAND DRIVE, then the scene's own.
    auto& links = group(s, "Links", &c, {{0.5f, 1}, {0, -20}, {660, 96}});
    button(s, "RightDrive", &links, {{0, 0.5f}, {0, 0}, {240, 56}}, palette::blue, "RIGHT-HAND DRIVE", "",
           command("RIGHTDRIVE"), 28, 20);
    out.extras = &group(s, "Extras", &links, {{1, 0.5f}, {0, 0}, {400, 96}});

    // Shown by "RIGHTDRIVE" for 2.5 s, over the lower part of the schemes.
    auto& note = card(s, "Notification", &c, {{0.5f, 1}, {0, -180}, {560, 50}}, palette::night, 25);
    note.get<engine::Image>()->outline = palette::orange;
    label(s, "Text", &note, {{0.5f, 0.5f}, {0, 0}, {540, 46}}, "Right-hand drive is on its way in an update!", 22);
    popIn(note, 0.3f);
    note.setActive(false);
    out.notification = &note;
    return out;
}

} // namespace content::menu
