// The driving screen of the gameplay scene.

#include "content/gameplay/GameplayButton.h"
#include "content/gameplay/GameplayParts.h"
#include "content/gameplay/HintCaptions.h"
#include "drive/PedalControl.h"
#include "content/ui/UiKit.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerArea.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/gameplay/GameManager.h"
#include "game/car/BrakeLights.h"
#include "game/car/CarControls.h"
#include "drive/FollowCamera.h"
#include "drive/SteeringWheel.h"
#include "content/gameplay/KeyGearShift.h"
#include "content/gameplay/PadGearShift.h"
#include "content/gameplay/SchemeOnly.h"
#include "content/gameplay/SensorArcs.h"
#include "content/gameplay/SpeedReadout.h"
#include "content/gameplay/ViewSwitch.h"
#include "content/gameplay/WayToBay.h"
#include "content/ui/DeviceOnly.h"
#include "content/ui/ShownTogether.h"
#include "content/ui/ShapePlace.h"
#include "engine/ui/PadShortcut.h"

#include <algorithm>
#include <string>

namespace content::gameplay {
namespace {

using namespace content::ui;
using engine::Ref;

// A hand hint that pulses where it points; hidden objects stay ready.
Obj& hand(engine::Scene& s, Obj& parent, const char* name, glm::vec2 anchor, glm::vec2 at, float turn, bool shown) {
    auto& img = picture(s, name, &parent, {anchor, at, {110, 110}}, "hand", {1, 1, 1, 1});
    img.outline = {0, 0, 0, 0.6f};
    Obj& o = img.object();
    (void)turn;
    pulse(o, 1.0f, 0.82f, 1.0f, 1.0f, 0.55f);
    // The idle motion the controller stops with the hint (the visible pulse
    // is the value animation above).
    auto& idle = o.add<engine::Animator>();
    idle.clip.name = "tap";
    idle.clip.length = 1.1f;
    idle.clip.loop = true;
    idle.clip.scale = {{0, glm::vec3(1)}, {0.55f, glm::vec3(0.85f)}, {1.1f, glm::vec3(1)}};
    idle.realTime = true;
    o.setActive(shown);
    return o;
}

// A pedal is one drawn picture (so a demo that hides its image hides all of
// it) with a touch area the vehicle package and the brake lights listen to.
Obj& pedal(engine::Scene& s, Obj& parent, const char* name, const Place& p, engine::Color colour) {
    auto& img = picture(s, name, &parent, p, "pedal", colour);
    img.outline = {0, 0, 0, 0.55f};
    return img.object();
}

// Height of the gear slider's track and the letter beside value v.
constexpr float kTrack = 225;
float letterY(int v) { return (kTrack * 0.5f - 28) - (v / 3.0f) * (kTrack - 56); }

// The gear panel sits in the bottom row beside the pedals where the screen
// is wide enough for it to clear the car's rear on the default camera (the
// car is about 330 units wide in the middle of the screen). On narrower
// screens (16:9, 4:3) that place lies over the car, so the panel stands above
// the accelerator at the right edge, a little shorter, clear of the DRIVE
// badge over it and of the gear arrow under it.
constexpr float kGearRowWidth = 1330;
const Place kGearPanelAt{{1, 1}, {-350, -40}, {130, 275}};
const Place kGearPanelNarrowAt{{1, 1}, {-40, -294}, {130, 245}};
// The reverse hint's hand lies over the panel's upper track in either place.
const Place kReverseHandAt{{1, 1}, {-330, -200}, {110, 110}};
const Place kReverseHandNarrowAt{{1, 1}, {-20, -439}, {110, 110}};

void placeByShape(Obj& o, const Place& wide, const Place& narrow) {
    auto& p = o.add<ShapePlace>();
    p.wide = wide;
    p.narrow = narrow;
    p.below = kGearRowWidth;
}

// The words beside a hand: what to do, and where the lesson has hidden
// controls, what brings them back. A card that never takes a touch, in the
// band above the bottom row of controls (clear of the skip button too).
struct Caption {
    const char* name;
    glm::vec2 anchor; // a bottom corner, where the hand's controls are
    float fromSide;   // from that side of the screen to the card's edge
    const char* title;
    const char* detail;
};

constexpr float kCaptionBottom = 364; // from the bottom of the screen

Obj& caption(engine::Scene& s, Obj& parent, const Caption& c) {
    const std::string title = c.title, detail = c.detail;
    // About 15 units a letter at 26, 12 at 22: room for the longer line.
    const float width = std::max(title.size() * 15.5f, detail.size() * 12.5f) + 44;
    const float height = detail.empty() ? 56 : 94;
    const float x = c.anchor.x > 0.5f ? -c.fromSide : c.fromSide;
    const Place at{c.anchor, {x, -kCaptionBottom}, {width, height}};
    auto& box = card(s, c.name, &parent, at, palette::hud, 22);
    // Where the gear panel stands above the accelerator (narrower screens),
    // a card at the right edge moves left of it.
    const float clearOfPanel = -kGearPanelNarrowAt.position.x + kGearPanelNarrowAt.size.x + 16;
    if (c.anchor.x > 0.5f && c.fromSide < clearOfPanel)
        placeByShape(box, at, {c.anchor, {-clearOfPanel, -kCaptionBottom}, {width, height}});
    label(s, "Title", &box, {{0.5f, 0}, {0, 8}, {width - 24, 40}}, title, 26, palette::white, true);
    if (!detail.empty()) label(s, "Detail", &box, {{0.5f, 0}, {0, 50}, {width - 24, 36}}, detail, 22, palette::gold);
    return box;
}

const Caption kCaptions[7] = {
    {"Caption0-Start", {1, 1}, 40, "Hold to drive", ""},
    {"Caption1-Brake", {1, 1}, 140, "Brake before the barrier", ""},
    // Level 4's lesson takes the pedals, the gears and pause away mid-drive.
    {"Caption2-Steer", {0, 1}, 40, "Turn with the arrows", "The other controls come back once you turn"},
    // The reverse lessons take the pedals' pictures away until R.
    {"Caption3-Reverse", {1, 1}, 300, "Slide to R to reverse", "The pedal comes back in R"},
    {"Caption4-Park", {1, 1}, 330, "Slide to P to park", ""},
    {"Caption5-Accelerator", {1, 1}, 40, "Hold to drive", "Let go to slow down"},
    {"Caption6-Right", {0, 1}, 40, "Hold right to turn", ""},
};

// A small readout of the car's speed under the level badge: out of the
// way of the pedals, the steering and the gear slider.
void speedReadout(engine::Scene& s, Obj& hudRoot) {
    // A card: touches pass through it to the camera.
    auto& box = card(s, "Speed", &hudRoot, {{0, 0}, {30, 198}, {170, 50}}, palette::hud, 18);
    auto& readout = label(s, "Kmh", &box, {{0.5f, 0.5f}, {0, 0}, {160, 40}}, "0 km/h", 26, palette::white, true);
    auto& keeper = s.create("SpeedReadout", &hudRoot);
    auto& r = keeper.add<SpeedReadout>();
    r.panel = box;
    r.text = readout;
}

} // namespace

void buildHud(engine::Scene& s, Obj& canvas, Controller& c) {
    game::GameManager& gm = *c.manager;
    game::CarControls& cc = *c.controls;
    Ref<game::GameManager> gmRef(gm);
    Ref<game::CarControls> ccRef(cc);

    auto& hudRoot = fill(s, "Hud", &canvas);
    // The brake lights start after the controller put the car in play.
    auto& lights = hudRoot.add<game::BrakeLights>();
    c.brakeLights = &lights;
    Ref<game::BrakeLights> bl(lights);

    // Under the controls, so it never sits over one.
    buildWayToBay(s, hudRoot, gm);

    auto& controls = fill(s, "Controls", &hudRoot);
    gm._controls = controls;

    // Pedals: one set for drive, one for reverse (the gear selector shows one).
    auto& driveSet = fill(s, "DriveSet", &controls);
    auto& reverseSet = fill(s, "ReverseSet", &controls);
    reverseSet.setActive(false);
    cc.controlsBtns = {driveSet, reverseSet};
    const Place accelAt{{1, 1}, {-40, -40}, {130, 210}};
    const Place brakeAt{{1, 1}, {-195, -40}, {130, 150}};
    auto& accelD = pedal(s, driveSet, "Accelerator", accelAt, palette::green);
    auto& brakeD = pedal(s, driveSet, "Brake", brakeAt, palette::red);
    auto& accelR = pedal(s, reverseSet, "Accelerator", accelAt, palette::blue);
    auto& brakeR = pedal(s, reverseSet, "Brake", brakeAt, palette::red);
    using DP = drive::DriverInput::Pedal;
    auto& goD = accelD.add<drive::PedalControl>(DP::Accelerate);
    auto& stopD = brakeD.add<drive::PedalControl>(DP::Brake);
    auto& goR = accelR.add<drive::PedalControl>(DP::Reverse);
    auto& stopR = brakeR.add<drive::PedalControl>(DP::Brake);
    for (drive::PedalControl* a : {&goD, &goR}) {
        a->onPress = {[bl] { bl->racePress(); }, [gmRef] {
                          // The start hint goes with the first press.
                          if (gmRef->hands[0]->activeSelf()) gmRef->stopAnim();
                      }};
        a->onRelease = {[bl] { bl->raceunPressed(); }};
    }
    // A key held against the gear brakes (and, once the car stands, the gear
    // slider's KeyGearShift shifts), never drives the car the other way.
    stopD.extraKeys = {engine::Key::Down, engine::Key::S};
    stopR.extraKeys = {engine::Key::Up, engine::Key::W};
    for (drive::PedalControl* b : {&stopD, &stopR}) {
        b->onPress = {[bl] { bl->brakePress(); }};
        b->onRelease = {[bl] { bl->brakeunPressed(); }};
    }

    // Touch-button steering.
    auto steerButton = [&](const char* name, glm::vec2 at, const char* arrow, float dir) -> Obj& {
        auto& img = picture(s, name, &controls, {{0, 1}, at, {150, 150}}, arrow, {1, 1, 1, 0.92f});
        img.outline = {0, 0, 0, 0.6f};
        Obj& b = img.object();
        b.add<engine::Button>().navigable = false; // the pad steers with the stick
        b.add<drive::PedalControl>(dir < 0 ? drive::DriverInput::Pedal::SteerLeft : drive::DriverInput::Pedal::SteerRight);
        return b;
    };
    gm.leftBtn = steerButton("LeftBtn", {40, -40}, "arrow-left", -1);
    gm.rightBtn = steerButton("RightBtn", {215, -40}, "arrow-right", 1);
    // The steering wheel of the wheel scheme; the vehicle package reads it
    // only while that scheme is in use.
    auto& wheelImg = picture(s, "SteeringWheel", &controls, {{0, 1}, {40, -30}, {250, 250}}, "wheel", {1, 1, 1, 0.9f});
    wheelImg.outline = {0, 0, 0, 0.6f};
    wheelImg.object().add<drive::SteeringWheel>();
    wheelImg.object().add<SchemeOnly>(platform::VehicleController::Scheme::SteeringWheel);
    // Tilt: a level indicator that leans with the device.
    auto& tiltObj = panel(s, "TiltHint", &controls, {{0, 1}, {40, -40}, {250, 90}}, palette::hud, 45);
    label(s, "Text", &tiltObj, {{0.5f, 0.5f}, {0, 0}, {240, 60}}, "TILT TO STEER", 26, palette::white, true);
    tiltObj.add<SchemeOnly>(platform::VehicleController::Scheme::Tilt);
    gm.leftBtn->add<SchemeOnly>(platform::VehicleController::Scheme::TouchButtons);
    gm.rightBtn->add<SchemeOnly>(platform::VehicleController::Scheme::TouchButtons);

    // Gear selector: a vertical slider 0..3 (D bottom, then R, N, P on top),
    // in the bottom row beside the pedals on a wide phone, so the right side
    // of the course ahead stays in view; above the accelerator where that
    // row would cover the car (kGearRowWidth).
    auto& gearPanel = panel(s, "GearPanel", &controls, kGearPanelAt, palette::hud, 24);
    placeByShape(gearPanel, kGearPanelAt, kGearPanelNarrowAt);
    auto& gearObj = group(s, "GearSlider", &gearPanel, {{0.68f, 0.5f}, {0, 0}, {72, kTrack}});
    auto& slider = gearObj.add<engine::Slider>();
    slider.minValue = 0;
    slider.maxValue = 3;
    slider.wholeNumbers = true;
    slider.vertical = true;
    gm.gearSlider = slider;
    cc.geraBox = slider;
    slider.onValueChanged.push_back([ccRef](float) { ccRef->setGearSlider(); });
    slider.onValueChanged.push_back([ccRef](float v) {
        // N and P bring the car to rest.
        if (v == 2 || v == 3) ccRef->enableNormalMode();
    });
    slider.onValueChanged.push_back([gmRef](float) { gmRef->disableReverseDemo(); });
    gearObj.add<PadGearShift>();
    gearObj.add<KeyGearShift>();
    // Letters beside the track at the height of their value.
    const char* letters[] = {"D", "R", "N", "P"};
    engine::Text* letterText[4];
    for (int v = 0; v < 4; ++v) {
        const float y = letterY(v);
        letterText[v] = &label(s, std::string("Letter") + letters[v], &gearPanel, {{0.25f, 0.5f}, {0, y}, {40, 40}}, letters[v], 30,
                               v == 0 ? engine::Color{0, 1, 0, 1} : palette::white, true);
    }
    cc.D = *letterText[0];
    cc.R = *letterText[1];
    cc.N = *letterText[2];
    cc.P = *letterText[3];
    auto& gearSound = gearPanel.add<engine::AudioSource>();
    gearSound.clip = "gear";
    cc.geraSound = gearSound;

    // Gear indicators: 0 and 2 in drive, 1 and 3 in reverse.
    auto& dBadge = panel(s, "GearBadgeD", &hudRoot, {{1, 0}, {-30, 126}, {130, 46}}, palette::green, 23);
    label(s, "Text", &dBadge, {{0.5f, 0.5f}, {0, 0}, {130, 46}}, "DRIVE", 24, palette::white, true);
    auto& rBadge = panel(s, "GearBadgeR", &hudRoot, {{1, 0}, {-30, 126}, {130, 46}}, palette::blue, 23);
    label(s, "Text", &rBadge, {{0.5f, 0.5f}, {0, 0}, {130, 46}}, "REVERSE", 24, palette::white, true);
    auto& fwdArrow = picture(s, "ArrowForward", &driveSet, {{1, 1}, {-85, -262}, {44, 44}}, "arrow-up", palette::green).object();
    auto& backArrow = picture(s, "ArrowBack", &reverseSet, {{1, 1}, {-85, -262}, {44, 44}}, "arrow-down", palette::blue).object();
    rBadge.setActive(false);
    backArrow.setActive(false);
    cc.gearBtns = {dBadge, rBadge, fwdArrow, backArrow};

    // The second gear slider, shown at completion and in the parking hint.
    auto& demoPanel = panel(s, "GearDemo", &hudRoot, kGearPanelAt, palette::hud, 24);
    placeByShape(demoPanel, kGearPanelAt, kGearPanelNarrowAt);
    auto& demoObj = group(s, "GearSliderDemo", &demoPanel, {{0.68f, 0.5f}, {0, 0}, {72, kTrack}});
    auto& demo = demoObj.add<engine::Slider>();
    demo.minValue = 0;
    demo.maxValue = 3;
    demo.wholeNumbers = true;
    demo.vertical = true;
    demo.onValueChanged.push_back([ccRef](float) { ccRef->setGearSlider(); });
    demo.onValueChanged.push_back([gmRef](float) { gmRef->disableParkingDemo(); });
    for (int v = 0; v < 4; ++v) {
        const float y = letterY(v);
        label(s, std::string("Letter") + letters[v], &demoPanel, {{0.25f, 0.5f}, {0, y}, {40, 40}}, letters[v], 30, palette::white, true);
    }
    gm.gearSliderDemo = demo;
    demoPanel.setActive(false);

    // Top bar: pause, hits, level, camera.
    auto& pause = asBack(button(s, "PauseBtn", &hudRoot, {{0, 0}, {30, 30}, {84, 84}}, palette::orange, "", "pause",
                         [gmRef] { gmRef->AllGPButtons("pause"); }, 24));
    // Start pauses; the d-pad steers while driving, so it does not walk the HUD.
    pause.get<engine::Button>()->navigable = false;
    pause.add<engine::PadShortcut>(engine::PadButton::Start);
    auto& hits = panel(s, "Hits", &hudRoot, {{0, 0}, {130, 30}, {170, 84}}, palette::hud, 24);
    picture(s, "Icon", &hits, {{0, 0.5f}, {14, 0}, {46, 46}}, "close", palette::red).object().get<engine::UiRect>()->pivot = {0, 0.5f};
    auto& health = label(s, "Count", &hits, {{0.62f, 0.5f}, {0, 0}, {100, 60}}, "0/3", 38, palette::white, true);
    gm.healthTxt = health;
    gm.hitsPanel = hits;
    // Free drive counts no hits: the way back to the menu takes the hits' place.
    auto& back = button(s, "FreeDriveBack", &hudRoot, {{0, 0}, {130, 30}, {170, 84}}, palette::cardLight, "MENU",
                        "arrow-left", [gmRef] { gmRef->AllGPButtons("main"); }, 24);
    back.setActive(false);
    gm.freeDriveBack = back;
    // The level badge sits under the pause button and the hits, clear of the
    // top centre, where the goal lies on the default camera.
    auto& badge = panel(s, "LevelBadge", &hudRoot, {{0, 0}, {30, 128}, {200, 60}}, palette::hud, 30);
    label(s, "Caption", &badge, {{0.5f, 0.5f}, {-54, 0}, {100, 40}}, "LEVEL", 24, palette::muted, true).align =
        engine::TextAlign::Right;
    gm.levelNo = label(s, "Number", &badge, {{0.5f, 0.5f}, {46, 0}, {80, 52}}, "1", 36, palette::gold, true);
    gm.levelNo->align = engine::TextAlign::Left;
    speedReadout(s, hudRoot);
    buildSensorArcs(s, hudRoot);
    auto& camera = button(s, "CameraBtn", &hudRoot, {{1, 0}, {-30, 30}, {84, 84}}, palette::blue, "", "camera",
                          [gmRef] { gmRef->changeCamera(); }, 24);
    camera.get<engine::Button>()->navigable = false;
    camera.add<engine::PadShortcut>(engine::PadButton::Y);
    // Beside it, the view button: the follow camera, top-down, the driver's
    // seat. It comes and goes with the camera button.
    auto& views = s.create("ViewSwitch", &hudRoot);
    auto& viewSwitch = views.add<ViewSwitch>();
    Ref<ViewSwitch> vsRef(viewSwitch);
    auto& view = button(s, "ViewBtn", &hudRoot, {{1, 0}, {-130, 30}, {84, 84}}, palette::blue, "",
                        ViewSwitch::symbolOf(ViewSwitch::View::Follow), [vsRef] { vsRef->next(); }, 24);
    view.get<engine::Button>()->navigable = false;
    viewSwitch.icon = *view.find("Icon")->get<engine::Image>();
    viewSwitch.camera = *gm.completeCam->get<drive::FollowCamera>();
    camera.add<ui::ShownTogether>().partner = view;

    // What the pad does, shown while a pad is the player's last input.
    auto& padHints = panel(s, "PadHints", &hudRoot, {{0.5f, 0}, {0, 182}, {520, 40}}, palette::hud, 20);
    label(s, "Text", &padHints, {{0.5f, 0.5f}, {0, 0}, {510, 36}}, "RT GO   LT BRAKE   X GEAR   Y CAM   START PAUSE", 19,
          palette::white, true);
    padHints.get<engine::Image>()->raycastTarget = false; // it never takes a touch
    padHints.add<ui::DeviceOnly>(engine::InputDevice::Gamepad);
    auto& skip = button(s, "SkipBtn", &hudRoot, {{1, 1}, {-40, -280}, {200, 72}}, palette::orange, "SKIP", "play",
                        [gmRef] { gmRef->skipCameraAnimation(); }, 36);
    skip.setActive(false);
    gm.skipBtn = skip;

    // Sounds of the controller.
    auto& sounds = s.create("Sounds", &hudRoot);
    auto addSound = [&](const char* clip) -> engine::AudioSource& {
        auto& a = s.create(clip, &sounds).add<engine::AudioSource>();
        a.clip = clip;
        return a;
    };
    gm.hitSound = addSound("hit");
    gm.button_sound = addSound("click");
    gm.completesound = addSound("complete");

    // Hand hints 0..6.
    Obj* hands[7];
    hands[0] = &hand(s, hudRoot, "Hand0-Start", {1, 1}, {-150, -140}, 0, true);
    hands[1] = &hand(s, hudRoot, "Hand1-Brake", {1, 1}, {-300, -110}, 0, false);
    hands[2] = &hand(s, hudRoot, "Hand2-Steer", {0, 1}, {200, -190}, 0, false);
    hands[3] = &hand(s, hudRoot, "Hand3-Reverse", kReverseHandAt.anchor, kReverseHandAt.position, 0, false);
    placeByShape(*hands[3], kReverseHandAt, kReverseHandNarrowAt);
    hands[4] = &hand(s, demoPanel, "Hand4-Park", {0, 0}, {-100, 10}, 0, true);
    hands[5] = &hand(s, hudRoot, "Hand5-Accelerator", {1, 1}, {-150, -140}, 0, false);
    hands[6] = &hand(s, hudRoot, "Hand6-Right", {0, 1}, {290, -190}, 0, false);
    for (Obj* h : hands) gm.hands.push_back(*h);
    auto& captions = fill(s, "HintCaptions", &hudRoot);
    auto& follow = captions.add<HintCaptions>();
    for (int i = 0; i < 7; ++i)
        // The start hand's words wait for the accelerator, which the reverse lessons hide.
        follow.add(*hands[i], caption(s, captions, kCaptions[i]), i == 0 ? &accelD : nullptr);

    // What the demos hide. Reverse demo: the images of 0 (back pedal, shown
    // again once in reverse), 1 (go pedal, back with drive), 2 and 3 (the
    // brakes), 12 and 13 (the direction arrows); object 5 (the camera button)
    // on the levels that force touch buttons. The others are not touched.
    gm.deactiveReverseDemo = {accelR, accelD, brakeD, brakeR, badge, camera, dBadge,
                              rBadge, hits, pause, gearPanel, controls, fwdArrow, backArrow};
    gm.deactiveOnSpeedDemo = {brakeD, gearPanel, camera};
    gm.deactiveBrakeDemo = {gearPanel, camera};
    // Steering demo: the images of 0..4 go, the objects 5.. are removed.
    gm.deactiveDirectionDemo = {accelD, brakeD, fwdArrow, backArrow, accelR, gearPanel, camera, pause};
    // 0 on failure; 1.. at completion (the last one also loses its image).
    gm.objstodeactive = {controls, controls, pause, camera, hits};
}

} // namespace content::gameplay
