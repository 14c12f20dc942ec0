// The real car against a fixed hazard: held there on the brake it is one
// touch however long it stays; backing off and bumping again is another.

#include "DriveFixture.h"

using drive::DriverInput;
using drivetest::DriveFixture;
using drivetest::EventLog;
using Pedal = drive::DriverInput::Pedal;

namespace {

class CarContactTest : public DriveFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(CarContactTest, HeldAgainstAWallOnTheBrakeForAMinuteIsOneTouch) {
    auto& car = spawn(drive::CarTuning::load(drivetest::assetPath(std::string("cars/") + GetParam())));
    const float nose = car.tuning().chassisSize.z * 0.5f;
    auto& wall = staticBox("Wall", {0, 0.75f, nose + 3.0f}, {4, 1.5f, 0.5f});
    wall.add<EventLog>(journal, "wall");
    DriverInput::press(Pedal::Accelerate);
    clock->frames(150); // into the wall at a walking pace and pushing
    DriverInput::release(Pedal::Accelerate);
    DriverInput::press(Pedal::Brake);
    clock->frames(60 * 60);
    EXPECT_EQ(count("wall touches " + car.object().name()), 1) << "a minute against the wall";

    DriverInput::release(Pedal::Brake);
    DriverInput::press(Pedal::Reverse);
    clock->frames(60);
    DriverInput::release(Pedal::Reverse);
    DriverInput::press(Pedal::Brake);
    clock->frames(60);
    const float away = wall.transform().position().z - 0.25f - (where(car).z + nose);
    EXPECT_GT(away, 0.5f) << "backed off";
    DriverInput::release(Pedal::Brake);
    DriverInput::press(Pedal::Accelerate);
    clock->frames(150);
    DriverInput::release(Pedal::Accelerate);
    DriverInput::press(Pedal::Brake);
    clock->frames(600);
    EXPECT_EQ(count("wall touches " + car.object().name()), 2) << "the second bump";
}

INSTANTIATE_TEST_SUITE_P(EveryCar, CarContactTest, ::testing::Values("hatch.json", "sedan.json", "pickup.json", "sports.json", "van.json"),
                         [](const auto& info) { return std::string(info.param).substr(0, std::string(info.param).find('.')); });

} // namespace
