/*
 * Exercises the path from driver to car: touches, keys, an on-screen wheel and device tilt go in
 * at one end, and the car's steering, throttle and brake are read at the other. Many tests spawn a
 * settled car, feed the static input classes, step the test clock and read the car back; those
 * about touching a pedal stop short of a car, at the shared held state and the pedal's bindings.
 * Touches and hiding show in the held state without a frame in between, whereas keys and the car's
 * controls are read after the clock has run. The input state is static, so the fixture's reset
 * keeps a pedal held in one test out of the next.
 */
#include "DriveFixture.h"

#include "drive/PedalControl.h"
#include "drive/SteeringWheel.h"
#include "engine/ui/Button.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiRect.h"

using drive::DriverInput;
using drivetest::DriveFixture;
using engine::Input;
using engine::Key;
using Pedal = drive::DriverInput::Pedal;
using Scheme = platform::VehicleController::Scheme;

namespace {

class DriverInputTest : public DriveFixture {
protected:
    // A square interface element centred on the screen (640, 360).
    engine::SceneObject& panel(const std::string& name, float size = 300) {
        auto& o = scene().create(name);
        o.add<engine::UiRect>().size = {size, size};
        return o;
    }
};

// Flags count in the order touch, wheel, tilt, a later one overruling those before it: with wheel
// and tilt both set the result is Tilt. With none set the scheme stays as it was, which is why the
// first two rows start from different schemes and expect them back.
TEST_F(DriverInputTest, TheCarTakesTheSchemeFromTheFlagsEveryFrameLastSetFlagWinning) {
    struct Row {
        bool touch, wheel, tilt;
        Scheme before, after;
    };
    const Row rows[] = {
        {false, false, false, Scheme::Tilt, Scheme::Tilt},
        {false, false, false, Scheme::SteeringWheel, Scheme::SteeringWheel},
        {true, false, false, Scheme::Tilt, Scheme::TouchButtons},
        {false, true, false, Scheme::TouchButtons, Scheme::SteeringWheel},
        {false, false, true, Scheme::TouchButtons, Scheme::Tilt},
        {true, true, false, Scheme::Tilt, Scheme::SteeringWheel},
        {true, false, true, Scheme::SteeringWheel, Scheme::Tilt},
        {false, true, true, Scheme::TouchButtons, Scheme::Tilt},
        {true, true, true, Scheme::TouchButtons, Scheme::Tilt},
    };
    spawn(hatch());
    // The addresses are handed over once and the values changed afterwards, so the flags are read
    // through the pointers frame by frame. Static storage keeps those pointers valid whenever they
    // are read.
    static bool touch, wheel, tilt;
    platform::VehicleController::setSchemeFlags(&touch, &wheel, &tilt);
    for (const Row& r : rows) {
        touch = r.touch, wheel = r.wheel, tilt = r.tilt;
        platform::VehicleController::setScheme(r.before); // a scheme command writes it directly
        // The direct write shows at once; a set flag overrules it only when the next frame runs.
        EXPECT_EQ(platform::VehicleController::scheme(), r.before);
        clock->frames(1);
        EXPECT_EQ(platform::VehicleController::scheme(), r.after)
            << "flags " << r.touch << r.wheel << r.tilt << " from " << static_cast<int>(r.before);
    }
    touch = wheel = tilt = false;
    platform::VehicleController::setSchemeFlags(nullptr, nullptr, nullptr);
    // With the pointers cleared, a scheme written directly has to survive a frame unchanged.
    platform::VehicleController::setScheme(Scheme::SteeringWheel);
    clock->frames(1);
    EXPECT_EQ(platform::VehicleController::scheme(), Scheme::SteeringWheel) << "no flags handed in";
}

TEST_F(DriverInputTest, SteeringInputIsExactlyZeroWhileNobodySteersInEveryScheme) {
    // The ground reaches 200 either way from the origin, so starting at z = -150 with the nose
    // along +Z leaves 350 of road for three seconds of full throttle.
    auto& car = spawn(hatch(), {0, 0, -150});
    panel("Wheel").add<drive::SteeringWheel>();
    DriverInput::press(Pedal::Accelerate);
    for (Scheme s : {Scheme::TouchButtons, Scheme::SteeringWheel, Scheme::Tilt}) {
        platform::VehicleController::setScheme(s);
        for (int i = 0; i < 60; ++i) {
            clock->frames(1);
            // The comparison is exact, so even a tiny remainder from a spring or a filter fails.
            // ASSERT ends the test at the first bad frame instead of repeating the message for the
            // rest.
            ASSERT_EQ(car.steeringInput(), 0.0f) << "scheme " << static_cast<int>(s) << " frame " << i;
        }
    }
    // Shows that the zeros above were read from a car that was really moving, not from one
    // standing still.
    EXPECT_GT(car.speedKmh(), 20.0f);
    EXPECT_EQ(car.wheelSteerDegrees(), 0.0f);
}

TEST_F(DriverInputTest, EachSchemeSteersWithItsOwnDeviceAndComesBackToExactlyZero) {
    auto& car = spawn(hatch());
    auto& wheelObject = panel("Wheel");
    auto& wheel = wheelObject.add<drive::SteeringWheel>();

    // Touch buttons: the steer pedals, at once.
    DriverInput::press(Pedal::SteerLeft);
    // No scheme has been set yet, so this step relies on the touch buttons being in charge after
    // the fixture's reset. A steer pedal gives full lock within one frame, without a ramp.
    clock->frames(1);
    EXPECT_EQ(car.steeringInput(), -1.0f);
    DriverInput::release(Pedal::SteerLeft);
    clock->frames(1);
    EXPECT_EQ(car.steeringInput(), 0.0f);

    // Steering wheel: a quarter turn clockwise of 180 degrees of lock is half right.
    platform::VehicleController::setScheme(Scheme::SteeringWheel);
    // The wheel's centre is (640, 360), so the finger lands 120 above it, passes the upper right
    // at an offset of (85, -85) and ends 120 to the right: two steps of 45 degrees. The total of
    // 90 over 180 degrees of lock gives 0.5.
    engine::Ui::pointerDown(1, {640, 240});
    engine::Ui::pointerMove(1, {725, 275});
    engine::Ui::pointerMove(1, {760, 360});
    clock->frames(1);
    EXPECT_NEAR(wheel.angle(), 90.0f, 1e-3f);
    EXPECT_NEAR(car.steeringInput(), 0.5f, 1e-4f);
    EXPECT_EQ(DriverInput::held(Pedal::SteerLeft), false) << "the steer pedals do not count here";
    engine::Ui::pointerUp(1, {760, 360});
    // The return is sampled twice: after 0.2 s some steering must be left, after 0.4 s none at
    // all. The scheme changes next, so the wheel has to be at rest by then.
    clock->runReal(0.2);
    EXPECT_GT(car.steeringInput(), 0.0f) << "springs back over time";
    clock->runReal(0.2);
    EXPECT_EQ(car.steeringInput(), 0.0f);

    // Tilt on a desktop: the arrow keys tilt gradually and spring back.
    platform::VehicleController::setScheme(Scheme::Tilt);
    Input::setKey(Key::Right, true);
    // Half lock after 0.2 s means about 2.5 per second, so full lock comes after 0.4 s and the 0.5
    // s run in total reaches it with time to spare.
    clock->runReal(0.2);
    EXPECT_NEAR(car.steeringInput(), 0.5f, 0.05f);
    clock->runReal(0.3);
    EXPECT_EQ(car.steeringInput(), 1.0f);
    Input::setKey(Key::Right, false);
    // The way back is quicker than the way out: more than half is left after 0.1 s, yet zero is
    // reached within 0.3 s, where 2.5 per second would need 0.4 s.
    clock->runReal(0.1);
    EXPECT_GT(car.steeringInput(), 0.5f);
    clock->runReal(0.2);
    EXPECT_EQ(car.steeringInput(), 0.0f);

    // Tilt with an accelerometer: level within the dead zone, full lock at half a g.
    struct Row {
        float x, steering;
    };
    // The rows fit a straight ramp that starts at 0.06 and ends at 0.5: for x = 0.28 that is (0.28
    // - 0.06) / (0.5 - 0.06) = 0.5. Beyond 0.5 the steering is clamped, so -0.9 still gives -1.
    for (const Row& r : {Row{0.0f, 0.0f}, Row{0.05f, 0.0f}, Row{-0.05f, 0.0f}, Row{0.28f, 0.5f}, Row{-0.28f, -0.5f},
                         Row{0.5f, 1.0f}, Row{-0.9f, -1.0f}}) {
        Input::setAcceleration({r.x, -1.0f, 0.0f}, true);
        clock->frames(1);
        EXPECT_NEAR(car.steeringInput(), r.steering, 1e-5f) << "x = " << r.x;
        if (r.steering == 0.0f) {
            EXPECT_EQ(car.steeringInput(), 0.0f) << "exactly level";
        }
    }
}

// No wheel or pedal is put on the screen here, so the keys must reach the car by themselves under
// each scheme.
TEST_F(DriverInputTest, KeyboardDrivesInEveryScheme) {
    auto& car = spawn(hatch());
    for (Scheme s : {Scheme::TouchButtons, Scheme::SteeringWheel, Scheme::Tilt}) {
        platform::VehicleController::setScheme(s);
        Input::setKey(Key::Space, true);
        Input::setKey(Key::D, true);
        clock->runReal(1.0); // the desktop tilt needs 0.8 s from one lock to the other
        EXPECT_EQ(car.controls().brake, 1.0f);
        EXPECT_EQ(car.steeringInput(), 1.0f) << "scheme " << static_cast<int>(s);
        // Drops Space as well as D, so the next block also proves that the brake goes back to zero
        // when its key is let go.
        Input::reset();
        Input::setKey(Key::Left, true);
        clock->runReal(1.0);
        EXPECT_EQ(car.controls().brake, 0.0f);
        EXPECT_EQ(car.steeringInput(), -1.0f) << "scheme " << static_cast<int>(s);
        Input::reset();
        // Lets the tilt spring back to the middle before the next scheme starts.
        clock->runReal(1.0);
    }
}

// The way the car goes is the go pedal's: a key drives only by pressing
// the pedal shown (the gear's), and a key held the other way never drives
// the car backwards nor cancels the pedal.
TEST_F(DriverInputTest, KeysDriveThroughTheGoPedalShown) {
    auto& car = spawn(hatch());
    auto& forward = panel("Forward", 100).add<drive::PedalControl>(Pedal::Accelerate);
    auto& back = panel("Back", 100).add<drive::PedalControl>(Pedal::Reverse);
    back.object().setActive(false);
    struct Row {
        bool reverseShown;
        Key key;
        float throttle;
    };
    // The sign comes from the pedal, not from the key: Down gives -1 only because the reverse
    // pedal is the one shown. With the forward pedal shown the same key gives 0.
    for (const Row& r : {Row{false, Key::Up, 1}, Row{false, Key::W, 1}, Row{false, Key::Down, 0}, Row{false, Key::S, 0},
                         Row{true, Key::Down, -1}, Row{true, Key::S, -1}, Row{true, Key::Up, 0}, Row{true, Key::W, 0}}) {
        forward.object().setActive(!r.reverseShown);
        back.object().setActive(r.reverseShown);
        Input::setKey(r.key, true);
        // Two frames let the key pass through the pedal to the car, whichever of the two updates
        // first.
        clock->frames(2);
        EXPECT_EQ(car.controls().throttle, r.throttle) << "reverse shown " << r.reverseShown << ", key " << static_cast<int>(r.key);
        Input::setKey(r.key, false);
        clock->frames(2);
        EXPECT_EQ(car.controls().throttle, 0.0f);
    }
    // The forward pedal under a finger and Down held: still forward.
    forward.object().setActive(true);
    back.object().setActive(false);
    forward.press();
    // The reverse pedal is hidden, so Down has nothing to press and cannot pull the throttle below
    // 1.
    Input::setKey(Key::Down, true);
    clock->frames(2);
    EXPECT_EQ(car.controls().throttle, 1.0f);
}

// The game lets a key held against the gear work the brake shown.
TEST_F(DriverInputTest, ExtraKeysHoldAPedalWhileItIsShown) {
    spawn(hatch());
    auto& brake = panel("Brake", 100).add<drive::PedalControl>(Pedal::Brake);
    brake.extraKeys = {Key::Down};
    Input::setKey(Key::Down, true);
    clock->frames(1);
    EXPECT_TRUE(brake.pressed());
    // No frame runs before the check, so hiding the pedal must release it on the spot and not at
    // its next update.
    brake.object().setActive(false);
    EXPECT_FALSE(DriverInput::held(Pedal::Brake)) << "hidden, it lets go";
    // The key goes up while the pedal is hidden; once shown again, the pedal must not remember the
    // earlier press.
    Input::setKey(Key::Down, false);
    clock->frames(1);
    brake.object().setActive(true);
    clock->frames(1);
    EXPECT_FALSE(brake.pressed());
}

TEST_F(DriverInputTest, PedalIsHeldFromTouchDownToLiftAndFeedsTheGamesBindings) {
    auto& o = panel("Brake", 100);
    auto& pedal = o.add<drive::PedalControl>(Pedal::Brake);
    // The bindings hold this vector by reference while the pedal stays in the scene, so the pedal
    // has to be let go before the test body ends.
    std::vector<std::string> calls;
    pedal.onPress.push_back([&] { calls.push_back("press"); });
    pedal.onRelease.push_back([&] { calls.push_back("release"); });
    // Stands after the recorder, and its exception must not escape from the touch: the press still
    // counts, and so does the later release.
    pedal.onPress.push_back([] { throw std::runtime_error("a failing binding"); });
    clock->frames(1);

    engine::Ui::pointerDown(3, {640, 360});
    EXPECT_TRUE(pedal.pressed());
    EXPECT_TRUE(DriverInput::held(Pedal::Brake));
    // The pedal covers x 590 to 690 and y 310 to 410, so this point is well outside it. The finger
    // that pressed keeps the pedal until it lifts.
    engine::Ui::pointerMove(3, {900, 600}); // slid off: still held
    EXPECT_TRUE(DriverInput::held(Pedal::Brake));
    engine::Ui::pointerDown(4, {650, 370}); // a second finger on it
    engine::Ui::pointerUp(3, {900, 600});
    EXPECT_TRUE(DriverInput::held(Pedal::Brake)) << "one finger still on it";
    engine::Ui::pointerUp(4, {650, 370});
    EXPECT_FALSE(DriverInput::held(Pedal::Brake));
    // Two fingers make one press and one release: the bindings follow the pedal's state, not the
    // single touches.
    EXPECT_EQ(calls, (std::vector<std::string>{"press", "release"}));

    // Hiding it while held lets go.
    engine::Ui::pointerDown(5, {640, 360});
    // The new touch has added a second "press" to the list, so finding "release" at its end proves
    // that hiding ran the binding.
    o.setActive(false);
    EXPECT_FALSE(DriverInput::held(Pedal::Brake));
    EXPECT_EQ(calls.back(), "release");
    o.setActive(true);
    engine::Ui::pointerUp(5, {640, 360});
    EXPECT_FALSE(DriverInput::held(Pedal::Brake));
}

TEST_F(DriverInputTest, PedalOnALockedButtonCannotBePressed) {
    auto& o = panel("Right", 100);
    auto& button = o.add<engine::Button>();
    o.add<drive::PedalControl>(Pedal::SteerRight);
    clock->frames(1);
    // The lock is looked at when the finger lands: no frame runs between changing it and touching.
    button.interactable = false; // visible but unusable
    engine::Ui::pointerDown(1, {640, 360});
    EXPECT_FALSE(DriverInput::held(Pedal::SteerRight));
    engine::Ui::pointerUp(1, {640, 360});
    button.interactable = true;
    engine::Ui::pointerDown(1, {640, 360});
    EXPECT_TRUE(DriverInput::held(Pedal::SteerRight));
    engine::Ui::pointerUp(1, {640, 360});
}

TEST_F(DriverInputTest, AnAutopilotOverridesTheDriverAndHandsBack) {
    auto& car = spawn(hatch(), {0, 0, -150});
    DriverInput::press(Pedal::SteerLeft);
    car.overrideControls(drive::DriveControls{1.0f, 0.0f, 0.25f});
    clock->frames(60);
    EXPECT_EQ(car.steeringInput(), 0.25f);
    EXPECT_GT(car.speedKmh(), 5.0f);
    // The left pedal has been down all along, so full left comes back on the next frame without a
    // new press.
    car.overrideControls(std::nullopt);
    clock->frames(1);
    EXPECT_EQ(car.steeringInput(), -1.0f);
}

} // namespace

// Stands after the unnamed namespace has closed; the fixture is still found because such a
// namespace's names stay visible in the rest of the file.
TEST_F(DriverInputTest, ThePedalsKeyPressesItWhileShownSoTheGamesBindingsFollowTheKeyboard) {
    auto& o = panel("Brake", 100);
    auto& pedal = o.add<drive::PedalControl>(Pedal::Brake);
    std::vector<std::string> calls;
    pedal.onPress.push_back([&] { calls.push_back("press"); });
    pedal.onRelease.push_back([&] { calls.push_back("release"); });
    clock->frames(1);

    Input::setKey(Key::Space, true);
    clock->frames(3);
    EXPECT_TRUE(pedal.pressed());
    // The pedal has two holders now, key and finger, and lets go only when both have. The finger
    // adds no calls to the list either.
    engine::Ui::pointerDown(2, {640, 360}); // a finger joins, then lifts first
    engine::Ui::pointerUp(2, {640, 360});
    EXPECT_TRUE(pedal.pressed()) << "the key still holds it";
    Input::setKey(Key::Space, false);
    clock->frames(1);
    EXPECT_FALSE(pedal.pressed());
    EXPECT_EQ(calls, (std::vector<std::string>{"press", "release"}));

    // A hidden pedal (the other gear's set) does not follow the key.
    o.setActive(false);
    Input::setKey(Key::Space, true);
    clock->frames(2);
    EXPECT_FALSE(pedal.pressed());
    Input::setKey(Key::Space, false);
    o.setActive(true);

    // Nor does a locked one.
    auto& button = o.add<engine::Button>();
    button.interactable = false;
    Input::setKey(Key::Space, true);
    clock->frames(2);
    EXPECT_FALSE(pedal.pressed());
    Input::reset();
}
