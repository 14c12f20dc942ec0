// The runner's hands: slides, drags, points, several fingers, pinches, the
// reach expectations, the waits, keys and the world's readouts, each on a
// small screen where the fault shows.

#include "support/EngineFixture.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/core/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerArea.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "runner/Keyboard.h"
#include "runner/ScenarioRunner.h"
#include "runner/World.h"
#include "sdk/store/MemoryStore.h"

#include <algorithm>
#include <sstream>

namespace {

// Remembers what reached its pointer area and how many raw touches were down.
class Pad : public engine::Behaviour {
public:
    std::vector<engine::PointerEvent> events;
    int mostTouches = 0;
    // Counts the updates that find the area held, so a test can work out frame by frame how long a
    // finger stayed down.
    int heldFrames = 0;
    float widestSpread = 0; // pixels between the two raw touches
    void onPointerEvent(const engine::PointerEvent& e) override { events.push_back(e); }
    void update() override {
        const auto& t = engine::Input::touches();
        mostTouches = std::max(mostTouches, static_cast<int>(t.size()));
        if (object().get<engine::PointerArea>()->held()) ++heldFrames;
        // Measured while exactly two touches are down. The maximum is kept, so an outward pinch
        // leaves its final distance here even after both fingers lift.
        if (t.size() == 2) widestSpread = std::max(widestSpread, glm::distance(t[0].position, t[1].position));
    }
    int count(engine::PointerEvent::Kind k) const {
        return static_cast<int>(std::count_if(events.begin(), events.end(), [k](const auto& e) { return e.kind == k; }));
    }
};

// Hides itself half a second in, and says so in the log.
class Leaver : public engine::Behaviour {
public:
    void update() override {
        // The bound is strict: at exactly 0.5 s the object stays, and the first update past that
        // hides it.
        if (engine::Time::time() <= 0.5) return;
        object().setActive(false);
        // Logged in the same update that hides the object, so a script that has waited for it to
        // hide can look for this line at once.
        engine::Log::info("Leaving went, its notes are in /tmp/hands/notes.txt");
    }
};

// Unlocks its button half a second in.
class Unlocker : public engine::Behaviour {
public:
    void update() override {
        if (engine::Time::time() > 0.5) object().get<engine::Button>()->interactable = true;
    }
};

// Hands back the new object so the caller can chain the component it needs. Position and size are
// in canvas units, not pixels; the pinch test converts with pixelsPerUnit().
engine::SceneObject& element(engine::Scene& s, const char* name, engine::SceneObject& parent, glm::vec2 at, glm::vec2 size) {
    auto& o = s.create(name, &parent);
    auto& r = o.add<engine::UiRect>();
    r.position = at;
    r.size = size;
    return o;
}

// The controls give a finger different answers: Go clicks, Under is covered, Locked refuses, Later
// refuses until it unlocks, Leaving goes away. The scripts find them by these names and count on
// this starting state, so a change here reaches many tests.
void buildHands(engine::Scene& s) {
    auto& canvas = s.create("Canvas");
    canvas.add<engine::UiRect>().stretch();
    auto& gear = element(s, "Gear", canvas, {0, 0}, {56, 225}).add<engine::Slider>();
    // The value tops out at 3 in whole steps: "slide Gear 2" lands on 2, while "slide Gear 7" ends
    // at 3 and is reported as a failure.
    gear.maxValue = 3;
    gear.wholeNumbers = true;
    gear.vertical = true;
    for (const char* name : {"Pad", "Left", "Right"}) {
        // The first letter picks x: P gives -400, L gives -200 and R gives 200. The pads are 200
        // wide, so they meet at an edge at most and a finger inside one is outside the others.
        auto& o = element(s, name, canvas, {name[0] == 'P' ? -400.0f : name[0] == 'L' ? -200.0f : 200.0f, 200}, {200, 200});
        o.add<engine::PointerArea>();
        o.add<Pad>();
    }
    auto& go = element(s, "Go", canvas, {300, -200}, {120, 60});
    go.add<engine::Image>().color = {0.2f, 0.4f, 1, 1};
    auto& label = element(s, "Label", go, {0, 0}, {100, 40}).add<engine::Text>();
    label.text = "0";
    // The label has to start with a number, because std::stoi throws on a word. The handler keeps
    // a reference to the Text component, which must live as long as the button can be clicked.
    go.add<engine::Button>().onClick.push_back([&label] { label.text = std::to_string(std::stoi(label.text) + 1); });
    // Clear shares this position and is larger, 160 by 90 against 120 by 60, so no part of Under
    // is left open to a finger.
    element(s, "Under", canvas, {-300, -200}, {120, 60}).add<engine::Button>();
    // A see-through panel that still takes touches.
    auto& clear = element(s, "Clear", canvas, {-300, -200}, {160, 90}).add<engine::Image>();
    clear.color = {0, 0, 0, 0};
    // An alpha of 0 does not let touches through: with this set, the panel is still what covers
    // Under.
    clear.raycastTarget = true;
    element(s, "Locked", canvas, {0, -250}, {120, 60}).add<engine::Button>().interactable = false;
    element(s, "Leaving", canvas, {500, 300}, {50, 50}).add<Leaver>();
    auto& later = element(s, "Later", canvas, {500, -300}, {80, 50});
    // Starts locked so that wait-until-tappable has something to wait for; Unlocker opens it in
    // the first update past 0.5 s.
    later.add<engine::Button>().interactable = false;
    later.add<Unlocker>();
}

// A keyboard that knows two keys and writes down what it was sent, "+" for down and "-" for up.
class Keys : public runner::Keyboard {
public:
    std::vector<std::string> sent;
    std::string send(const std::string& key, bool down) override {
        // An empty string means the key was taken. Other text is the reason for refusing it, which
        // the runner prints after the script line's place and treats as a script error.
        if (key != "Up" && key != "Space") return "the game does not use the key \"" + key + "\"";
        sent.push_back((down ? "+" : "-") + key);
        return "";
    }
};

// A world whose answers the test sets by hand. The readouts come from plain fields, and the calls
// that act on the world note their arguments for comparison.
class Things : public runner::World {
public:
    // Empty means that no car is in play, which is not the same as a car standing still.
    std::optional<runner::CarReadout> car_;
    std::optional<runner::ViewReadout> view_;
    bool moving = false; // the car's speed grows 10 km/h a second of game time
    bool quit = false;
    std::vector<std::string> sounds, opened, ads, network, adEvents;
    std::optional<runner::CarReadout> car() const override {
        auto c = car_;
        // Works on a copy, so car_ keeps the speed the test gave it. At 0.5 s of game time the
        // speed reads 10 * 0.5 = 5 km/h.
        if (c && moving) c->speedKmh = static_cast<float>(10 * engine::Time::time());
        return c;
    }
    std::optional<runner::ViewReadout> view() const override { return view_; }
    bool quitAsked() const override { return quit; }
    bool adEvent(const std::string& event, const std::string& ad, std::string& error) override {
        // One known ad is enough to try both answers. For another name the reason goes into error,
        // and the runner ends its own message with it.
        if (ad != "banner@top") {
            error = "no such ad";
            return false;
        }
        adEvents.push_back(event + " " + ad);
        return true;
    }
    // Fixed settings that do not depend on view_. The scripts read -6 back as distance and 36 as
    // follow-pitch.
    std::optional<runner::CameraReadout> camera() const override { return runner::CameraReadout{5, -6, 36}; }
    std::vector<std::string> soundsStarted() const override { return sounds; }
    std::vector<std::string> addressesOpened() const override { return opened; }
    std::vector<std::string> adCalls() const override { return ads; }
    bool setNetwork(const std::string& state, std::string&) override {
        // Takes whatever word it is given, so the refusal of "network maybe" has to come from the
        // runner.
        network.push_back(state);
        return true;
    }
};

class RunnerHands : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Input is static and outlives the scene, so a finger left down by one test would still be
        // down in the next. It is cleared before and after each test.
        engine::Input::reset();
        load(buildHands);
    }
    void TearDown() override {
        EngineFixture::TearDown();
        engine::Input::reset();
    }
    // Each call makes a new runner and empties the output, but the engine, scene, store and world
    // carry on. A second script in the same test therefore starts with the label, clock and keys
    // the first one left behind.
    bool run(const std::string& script) {
        out.str("");
        runner::ScenarioRunner r(*engine, &store, out);
        r.setKeyboard(&keys);
        r.setWorld(&world);
        const bool ok = r.runText(script, "hands.scn");
        scriptError = r.scriptError();
        return ok;
    }
    // Asks for failed expectations, not a broken script: run() must return false while scriptError
    // stays false. The messages are looked for as parts of the output, in no fixed order, and
    // further output does not matter.
    void expectFailures(const std::string& script, std::initializer_list<const char*> messages) {
        EXPECT_FALSE(run(script));
        EXPECT_FALSE(scriptError) << out.str();
        for (const char* m : messages) EXPECT_NE(out.str().find(m), std::string::npos) << "missing: " << m << "\nin:\n" << out.str();
    }
    // The name must be that of a canvas child carrying a Pad; neither the lookup nor the component
    // is checked before use.
    Pad& pad(const char* name) { return *scene().find(std::string("Canvas/") + name)->get<Pad>(); }
    engine::Rect rectOf(const char* name) { return engine::Ui::rectOf(*scene().find(std::string("Canvas/") + name)); }

    sdk::MemoryStore store;
    Keys keys;
    Things world;
    std::ostringstream out;
    bool scriptError = false;
};

TEST_F(RunnerHands, SlidesDragsAndTouchesLandWhereAFingerWould) {
    ASSERT_TRUE(run("slide Gear 2\ntap-at Pad 0.1 0.9\ndrag Pad 50 -20 0.5\n")) << out.str();
    EXPECT_EQ(scene().find("Canvas/Gear")->get<engine::Slider>()->value(), 2);
    const auto& events = pad("Pad").events;
    const engine::Rect r = rectOf("Pad");
    // tap-at: down and up at the point asked for
    ASSERT_GE(events.size(), 2u);
    // One event reaches the pad ahead of the press, so the Down sits at index 1.
    EXPECT_EQ(events[1].kind, engine::PointerEvent::Kind::Down);
    EXPECT_NEAR(events[1].position.x, r.x + 0.1f * r.w, 1e-3);
    EXPECT_NEAR(events[1].position.y, r.y + 0.9f * r.h, 1e-3);
    // drag: from the centre, 30 steps to 50 right and 20 up
    EXPECT_EQ(pad("Pad").count(engine::PointerEvent::Kind::Drag), 30);
    // Searched from the back, because the last step is the one that must end on the target. The
    // steps come from 0.5 s at 60 frames a second, which is 30.
    const auto lastDrag = std::find_if(events.rbegin(), events.rend(), [](const auto& e) { return e.kind == engine::PointerEvent::Kind::Drag; });
    EXPECT_NEAR(lastDrag->position.x, r.centre().x + 50, 1e-3);
    EXPECT_NEAR(lastDrag->position.y, r.centre().y - 20, 1e-3);
    // One Up belongs to tap-at and one to the drag.
    EXPECT_EQ(pad("Pad").count(engine::PointerEvent::Kind::Up), 2);

    // A slide to a value the slider cannot take fails with what it shows.
    expectFailures("slide Gear 7\nslide Pad 1\n", {"hands.scn:1: expected \"Gear\" at 7 after the slide, saw 3",
                                                   "hands.scn:2: \"Pad\" is not a slider"});
}

TEST_F(RunnerHands, FingersStayDownTogetherUntilLifted) {
    ASSERT_TRUE(run("touch-down 1 Left\ntouch-down 2 Right 0.9 0.1\nframes 3\ntouch-move 1 0.2 0.2 0.25\ntouch-up 1\nframes 2\ntouch-up 2\n"))
        << out.str();
    EXPECT_EQ(pad("Right").mostTouches, 2) << "both fingers are down at once, in the raw touch input too";
    EXPECT_EQ(pad("Left").heldFrames, 2 + 3 + 15); // its own frame and the second finger's, then 3, then the move
    // One frame for its own touch, 3 idle, 15 for the other finger's move, 1 for the frame that
    // lifts that finger and 2 after it: 22. The frame that lifts this finger is not counted, as
    // the area is no longer held when the pad updates.
    EXPECT_EQ(pad("Right").heldFrames, 1 + 3 + 15 + 1 + 2);   // still down after the first lifts
    // 0.25 s at 60 frames a second is 15 steps, with one Drag for each.
    EXPECT_EQ(pad("Left").count(engine::PointerEvent::Kind::Drag), 15);
    EXPECT_FALSE(scene().find("Canvas/Left")->get<engine::PointerArea>()->held());
    EXPECT_EQ(engine::Input::touchCount(), 0);
    expectFailures("touch-up 4\ntouch-down 1 Under\ntouch-down 1 Left\ntouch-down 1 Right\n",
                   {"hands.scn:1: finger 4 is not down", "hands.scn:2: finger 1 cannot touch \"Under\": it is covered by \"Canvas/Clear\"",
                    "hands.scn:4: finger 1 is already down"});
}

TEST_F(RunnerHands, APinchMovesTwoFingersApart) {
    ASSERT_TRUE(run("pinch Pad 2.5 0.5\n")) << out.str();
    Pad& p = pad("Pad");
    // Each finger starts 0.15 * 200 = 30 units from the centre, so the two are 60 apart. At 2.5
    // times that they are 150 apart, still within the 200-wide pad. pixelsPerUnit() turns this
    // into the pixels that raw touches are given in.
    EXPECT_EQ(p.mostTouches, 2);
    // 30 units apart at the start (0.15 of 200 either side), 2.5 times that at the end
    EXPECT_NEAR(p.widestSpread, 2 * 30 * 2.5f * engine::Ui::pixelsPerUnit(), 0.5f);
    EXPECT_EQ(engine::Input::touchCount(), 0);
}

TEST_F(RunnerHands, ReachExpectationsNameWhatKeepsAFingerOff) {
    // A closing "no" turns an expectation round. The covering object may be given by its name or
    // by its path. A colour of three numbers is compared with alpha 1, which is why the last
    // failure below reads "1 0 0 1".
    EXPECT_TRUE(run("expect-tappable Go\nexpect-tappable Under no\nexpect-covered Under Clear\nexpect-covered Under Canvas/Clear\n"
                    "expect-tappable Locked no\nexpect-interactable Go\nexpect-interactable Locked no\nexpect-image-shown Go\n"
                    "expect-colour Go 0.2 0.4 1\nexpect-colour Go/Label 1 1 1 1\n"))
        << out.str();
    // Eight lines give eight failures, since a failed line does not end the run. The messages keep
    // the reasons apart: covered, locked, or not there at all.
    expectFailures("expect-tappable Under\nexpect-covered Go\nexpect-tappable Locked\nexpect-covered Under Go\nexpect-tappable Nope\n"
                   "expect-interactable Locked\nexpect-image-hidden Go\nexpect-colour Go 1 0 0\n",
                   {"hands.scn:1: expected \"Under\" tappable, but it is covered by \"Canvas/Clear\"",
                    "hands.scn:2: expected \"Go\" covered, but a touch reaches it", "hands.scn:3: expected \"Locked\" tappable, but it is locked",
                    "hands.scn:4: expected \"Under\" covered by \"Go\", saw it covered by \"Canvas/Clear\"",
                    "hands.scn:5: no such object \"Nope\"", "hands.scn:6: expected \"Locked\" interactable, saw it locked",
                    "hands.scn:7: expected the image of \"Go\" hidden, saw it shown",
                    "hands.scn:8: expected the colour of \"Go\" 1 0 0 1, saw 0.2 0.4 1 1"});
}

TEST_F(RunnerHands, WaitsEndWhenTheirConditionHoldsAndSayWhatWasSeenWhenNot) {
    store.writeInt("Coins", 5);
    // The first wait ends just past 0.5 s, when Leaving hides. The tap then turns the label to 1
    // and Coins is 5 already, so the clock stays under 0.7 s although the limits add up to 4 s.
    EXPECT_TRUE(run("wait-until-hidden Leaving 2\ntap Go\nwait-until-text Go \"1\" 1\nwait-until-key Coins 5 1\n")) << out.str();
    EXPECT_LT(engine::Time::time(), 0.7) << "the waits end as soon as they can";
    // The label and the store carry over from the run above, hence the "1" and the 5 that are
    // seen. An object that does not exist does not count as hidden, neither for the wait nor for
    // the plain expectation.
    expectFailures("wait-until-hidden Nope 1\nwait-until-text Go \"9\" 0.5\nwait-until-key Coins 6 0.5\nexpect-hidden Nope\n"
                   "wait-until-hidden Go 0.2\n",
                   {"hands.scn:1: no such object \"Nope\"", "hands.scn:2: \"Go\" did not read \"9\" within 0.5 s; it reads \"1\"",
                    "hands.scn:3: key Coins did not become 6 within 0.5 s; it is 5",
                    "hands.scn:4: expected \"Nope\" hidden, but there is no such object", "hands.scn:5: \"Go\" was still shown after 0.2 s"});
}

TEST_F(RunnerHands, KeysGoToTheKeyboardAndAreLetGoAtTheEnd) {
    // press sends its own release after 0.5 s. The script has no release for Space, so the closing
    // "-Space" must come from the runner.
    ASSERT_TRUE(run("press Up 0.5\nkey-down Space\n")) << out.str();
    EXPECT_EQ(keys.sent, (std::vector<std::string>{"+Up", "-Up", "+Space", "-Space"})) << "a key left down is let go when the run ends";
    EXPECT_FALSE(run("key-down Tab\n"));
    EXPECT_TRUE(scriptError);
    EXPECT_NE(out.str().find("hands.scn:1: the game does not use the key \"Tab\""), std::string::npos) << out.str();
}

TEST_F(RunnerHands, WorldExpectationsCompareTheReadouts) {
    runner::CarReadout car;
    car.position = {1, 0.5f, 12};
    // A car rolling backwards, so that "< 0" holds and ">= -4" holds exactly at its bound.
    car.speedKmh = -4;
    car.headingDegrees = 180;
    car.gear = "R";
    car.scheme = "wheel";
    car.hits = 1;
    world.car_ = car;
    world.sounds = {"gear", "hit", "hit"};
    world.opened = {"https://example.org/game"};
    world.ads = {"hide banner@top", "show banner@top", "interstitial"};
    // An ad call contains a space and needs quotes to stay one word. The field frozen is not set
    // above, so "no" is what an untouched readout gives.
    EXPECT_TRUE(run("expect-car speed < 0\nexpect-car speed >= -4\nexpect-car z > 11\nexpect-car heading = 180\nexpect-car gear = R\n"
                    "expect-car scheme != buttons\nexpect-car frozen = no\nexpect-car hits = 1\nexpect-camera distance = -6\n"
                    "expect-sound hit 2\nexpect-sound gear\nexpect-opened https://example.org/game\nexpect-ad \"show banner@top\"\n"
                    "network off\nnetwork wifi\n"))
        << out.str();
    EXPECT_EQ(world.network, (std::vector<std::string>{"off", "wifi"}));
    // A number after the sound has to match exactly: "hit" started twice, so asking for 1 fails.
    expectFailures("expect-car speed > 1\nexpect-car gear = D\nexpect-sound hit 1\nexpect-ad \"show banner@bottom\"\nexpect-opened x\n",
                   {"hands.scn:1: expected the car's speed > 1, saw -4", "hands.scn:2: expected the car's gear = D, saw R",
                    "hands.scn:3: expected the sound \"hit\" 1 times, saw it 2 times (gear, hit, hit)",
                    "hands.scn:4: expected the ad call \"show banner@bottom\", saw hide banner@top, show banner@top, interstitial",
                    "hands.scn:5: expected the address \"x\", saw https://example.org/game"});
    // A speed of 0 would satisfy "< 1", so this shows that a missing car is not read as one at
    // rest.
    world.car_.reset();
    expectFailures("expect-car speed < 1\n", {"hands.scn:1: expected the car's speed < 1, but no car is in play"});
}

TEST_F(RunnerHands, WaitsForTheCarAndForAControlToBecomeUsable) {
    runner::CarReadout car;
    world.car_ = car;
    // The speed passes 5 km/h just after 0.5 s, about when Later unlocks, so the second wait is
    // over almost as soon as it begins.
    world.moving = true;
    EXPECT_TRUE(run("wait-until-tappable Later 2\nwait-until-car speed > 5 2\n")) << out.str();
    EXPECT_LT(engine::Time::time(), 0.7) << "the waits end as soon as they can";
    // The speed is still growing, so the value seen is left open and the message is checked in two
    // parts around it. It cannot drop below 0, as it follows the game clock.
    expectFailures("wait-until-car speed < 0 0.25\nwait-until-tappable Under 0.25\nwait-until-tappable Nope\nwait-until-shown Nope 5\n",
                   {"hands.scn:1: expected the car's speed < 0, saw ", " (waited 0.25 s)",
                    "hands.scn:2: \"Under\" did not become tappable within 0.25 s; it is covered by \"Canvas/Clear\"",
                    "hands.scn:3: no such object \"Nope\"", "hands.scn:4: no such object \"Nope\""});
    // The run above stopped before 0.7 s and two waits of 0.25 s follow, which makes about 1.2 s.
    // Sitting out the 5 s asked for on Nope would go far beyond the bound.
    EXPECT_LT(engine::Time::time(), 1.5) << "a wait for an object that does not exist fails at once";
}

// Headings and yaws read on a circle, and a failure shows the value as it
// is, not rounded to look like the one wanted.
TEST_F(RunnerHands, AnglesWrapAndFailuresShowTheValueUnrounded) {
    struct Case {
        float heading;
        const char* line;
        bool holds;
    };
    runner::CarReadout car;
    // Angles are compared along the shorter way round. 350 lies 20 degrees before 10 and so counts
    // as less; 359 lies 4 before 3, so "> 3" fails. 450 is 90 after a full turn. The cases at
    // 359.9995 and 180.0004 show that a gap of 0.0005 degrees still counts as equal.
    for (const Case c : {Case{0, "expect-car heading = 360", true}, Case{359.9995f, "expect-car heading = 0", true},
                         Case{350, "expect-car heading < 10", true}, Case{10, "expect-car heading > 350", true},
                         Case{359, "expect-car heading > 3", false}, Case{180.0004f, "expect-car heading != 180", false},
                         Case{90, "expect-car heading = 450", true}}) {
        car.headingDegrees = c.heading;
        world.car_ = car;
        EXPECT_EQ(run(std::string(c.line) + "\n"), c.holds) << c.heading << ": " << c.line << "\n" << out.str();
    }
    car.headingDegrees = 359;
    // Rounded to one decimal this would read 180.0 and seem to meet the "> 179.99" asked for.
    car.speedKmh = 179.98f;
    car.position = {0.1f, 0, 12.3456f};
    world.car_ = car;
    // The line break closing each message is part of the check: it shows that no further digits
    // follow the value.
    expectFailures("expect-car heading > 3\nexpect-car speed > 179.99\nexpect-car z < 12.3\n",
                   {"hands.scn:1: expected the car's heading > 3, saw 359\n", "hands.scn:2: expected the car's speed > 179.99, saw 179.98\n",
                    "hands.scn:3: expected the car's z < 12.3, saw 12.3456\n"});
}

TEST_F(RunnerHands, TheCameraDrawingTheFrameIsReadWithTheFollowCamerasSettings) {
    // The yaw lies a hair short of a full turn, so it has to pass both "= 0" and "< 5". The pitch
    // of 30 differs from the follow camera's 36, which keeps the two readouts apart.
    world.view_ = runner::ViewReadout{"World/Cameras/ParkingCam", {1, 2, 3}, 359.99995f, 30};
    EXPECT_TRUE(run("expect-camera yaw = 0\nexpect-camera yaw < 5\nexpect-camera pitch > 29\nexpect-camera y = 2\n"
                    "expect-camera object = ParkingCam\nexpect-camera object = Cameras/ParkingCam\nexpect-camera object != FollowCam\n"
                    "expect-camera follow-pitch = 36\nexpect-camera distance = -6\n"))
        << out.str();
    // An object is matched by whole path parts from the end: "ParkingCam" and "Cameras/ParkingCam"
    // fit, while "Cam" does not, although the path ends in those letters.
    expectFailures("expect-camera object = FollowCam\nexpect-camera x > 5\nexpect-camera object = Cam\n",
                   {"hands.scn:1: expected the camera's object = FollowCam, saw \"World/Cameras/ParkingCam\"",
                    "hands.scn:2: expected the camera's x > 5, saw 1 (\"World/Cameras/ParkingCam\")",
                    "hands.scn:3: expected the camera's object = Cam, saw"});
    // camera() still answers after this, so its settings do not make up for a missing view.
    world.view_.reset();
    expectFailures("expect-camera pitch = 30\n", {"hands.scn:1: expected the camera's pitch = 30, but no camera is drawing"});
}

TEST_F(RunnerHands, MissingObjectsPartsOfTextsAndTheLog) {
    EXPECT_TRUE(run("expect-missing Nope\nexpect-missing Canvas/Go/Nope\ntap Go\nexpect-text-contains Go/Label 1\n"
                    "wait-until-hidden Leaving 2\nexpect-log \"notes are in /tmp/hands/\"\n"))
        << out.str();
    // Leaving is hidden by now but still in the scene, so it is not missing. Its log line was
    // written during the run above, and a new run does not see it: it reports 0 lines.
    expectFailures("expect-missing Go\nexpect-missing Leaving\nexpect-text-contains Go \"12\"\nexpect-text-contains Gear x\n"
                   "expect-log \"notes are in /tmp/hands/\"\n",
                   {"hands.scn:1: expected no object \"Go\", saw \"Canvas/Go\" (shown)",
                    "hands.scn:2: expected no object \"Leaving\", saw \"Canvas/Leaving\" (hidden)",
                    "hands.scn:3: expected the text on \"Go\" to hold \"12\", saw \"1\"", "hands.scn:4: \"Gear\" has no text label",
                    "hands.scn:5: expected a logged line holding \"notes are in /tmp/hands/\", saw 0 lines"});
}

TEST_F(RunnerHands, AQuitEndsTheRunWhereTheScriptExpectsIt) {
    // Added behind the counting handler, so one tap both raises the label and asks to quit.
    scene().find("Canvas/Go")->get<engine::Button>()->onClick.push_back([this] { world.quit = true; });
    EXPECT_TRUE(run("expect-text Go 0\ntap Go\nexpect-quit\n")) << out.str();
    // The flag stays set until it is cleared by hand; left on, it would satisfy the expect-quit
    // that is meant to run out of time.
    world.quit = false;
    expectFailures("expect-quit 0.25\n", {"hands.scn:1: expected the game to quit within 0.25 s, but it is still running"});
    // A quit the script did not expect ends the run there and fails it.
    expectFailures("tap Go\ntap Go\n", {"hands.scn:1: the game quit on this line; the run ends here"});
    // The first script left the label at 1 and the first tap here made it 2; a second tap would
    // have made it 3.
    EXPECT_EQ(scene().find("Canvas/Go/Label")->get<engine::Text>()->text, "2") << "the second tap was not played";
}

TEST_F(RunnerHands, AdEventsReachTheWorld) {
    EXPECT_TRUE(run("ad-event loaded banner@top\nad-event left-application banner@top\n")) << out.str();
    EXPECT_EQ(world.adEvents, (std::vector<std::string>{"loaded banner@top", "left-application banner@top"}));
    // An unknown ad is a failed line and not a script error. The runner repeats the command and
    // adds the world's own reason.
    expectFailures("ad-event closed banner@nowhere\n", {"hands.scn:1: ad-event closed banner@nowhere: no such ad"});
}

TEST_F(RunnerHands, BrokenLinesStopTheScriptBeforeAnythingRuns) {
    struct Case {
        const char* script;
        const char* message;
    };
    for (const Case c : {Case{"tap Go\nexpect-car colour = red\n", "hands.scn:2: the car has no field \"colour\""},
                         Case{"tap Go\nexpect-car speed ~ 3\n", "hands.scn:2: \"~\" is not a comparison"},
                         Case{"tap Go\nexpect-car gear < D\n", "hands.scn:2: gear is compared with = or != only"},
                         Case{"tap Go\nnetwork maybe\n", "hands.scn:2: network takes off, carrier or wifi"},
                         Case{"tap Go\npinch Pad\n", "hands.scn:2: pinch takes an object"},
                         Case{"tap Go\ntouch-down -1 Pad\n", "hands.scn:2: touch-down takes a finger number"},
                         Case{"tap Go\nflags --offline\n", "hands.scn:2: \"flags\" belongs in the header, before the first command"},
                         Case{"tap Go\nexpect-quit\ntap Go\n", "hands.scn:2: expect-quit ends the run: no command can follow it"},
                         Case{"tap Go\nad-event explode banner@top\n", "hands.scn:2: ad-event takes a notification"},
                         Case{"tap Go\nexpect-camera roll = 3\n", "hands.scn:2: the camera has no field \"roll\""},
                         Case{"tap Go\nexpect-camera object < Cam\n", "hands.scn:2: object is compared with = or != only"},
                         Case{"tap Go\nexpect-camera yaw = north\n", "hands.scn:2: yaw is compared with a number, not \"north\""},
                         Case{"tap Go\nwait-until-car speed > fast\n", "hands.scn:2: speed is compared with a number"},
                         Case{"tap Go\nwait-until-car speed > 3 -1\n", "hands.scn:2: wait-until-car takes a field"}}) {
        EXPECT_FALSE(run(c.script));
        EXPECT_TRUE(scriptError) << c.script;
        EXPECT_NE(out.str().find(c.message), std::string::npos) << out.str();
        // The cases share one scene, so a single stray tap would leave the label at 1 and fail the
        // later cases too.
        EXPECT_EQ(scene().find("Canvas/Go/Label")->get<engine::Text>()->text, "0") << "nothing ran: " << c.script;
    }
}

TEST(ScriptText, HeaderLinesGiveFlagsAndASettingsFileBesideTheScript) {
    std::string error;
    // Flags from several lines are joined in the order written, and the clock line adds two more
    // words, "--clock" and its date.
    const auto text = runner::ScriptText::parse(
        "# a run\nflags --offline --level 3\nflags --car 1\nsettings s.toml\nclock 2027-03-01\nwait 1\n", "a.scn", error);
    ASSERT_TRUE(text) << error;
    EXPECT_EQ(text->header.flags,
              (std::vector<std::string>{"--offline", "--level", "3", "--car", "1", "--clock", "2027-03-01"}));
    EXPECT_EQ(text->header.settingsFile, "s.toml");
    ASSERT_EQ(text->lines.size(), 1u);
    EXPECT_EQ(text->lines[0].where(), "a.scn:6");
    EXPECT_FALSE(runner::ScriptText::parse("clock 2027-03-01 2027-03-02\n", "a.scn", error));
    EXPECT_EQ(error, "a.scn:1: clock takes one date, YYYY-MM-DD");
    EXPECT_FALSE(runner::ScriptText::parse("wait 1\nclock 2027-03-01\n", "a.scn", error));
    EXPECT_EQ(error, "a.scn:2: \"clock\" belongs in the header, before the first command");
    EXPECT_FALSE(runner::ScriptText::parse("settings\n", "a.scn", error));
    EXPECT_EQ(error, "a.scn:1: settings takes one file name");
    // The fault concerns the file as a whole, so the message has the path but no line number.
    EXPECT_FALSE(runner::ScriptText::read("/no/such/dir/x.scn", error));
    EXPECT_EQ(error, "/no/such/dir/x.scn: cannot open the scenario file");
}

} // namespace
