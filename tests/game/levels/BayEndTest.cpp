// The far end of every shipped bay, met with the real car in Bullet: a car
// driven straight in until it rests against whatever closes the bay (its
// barrier, the parked car of a parallel gap) stands within the lines, and
// the goal takes it. A bay whose barrier stood past the end line let a car
// rest there with its nose over the line: it looked parked, counted a hit
// and never parked.

#include "GameplaySceneFixture.h"

#include "content/cars/CarBody.h"
#include "content/cars/CarCatalog.h"
#include "content/levels/LevelLibrary.h"
#include "drive/Car.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <sstream>

namespace {

using Pedal = drive::DriverInput::Pedal;

// The longest car of the catalog: the one with the least room in a bay.
int longestCar() {
    const auto& catalog = content::CarCatalog::shipped();
    int best = 0;
    for (int i = 1; i < catalog.count(); ++i)
        if (content::carDimensions(catalog.at(i)).halfLength > content::carDimensions(catalog.at(best)).halfLength) best = i;
    return best;
}

class BayEnd : public testsupport::GameplaySceneFixture, public ::testing::WithParamInterface<int> {};

TEST_P(BayEnd, ACarRestingAgainstWhatClosesTheBayIsWithinTheLinesAndParks) {
    const int n = GetParam();
    const auto level = content::LevelLibrary::shipped().find(n);
    ASSERT_NE(level, nullptr);
    const int carIndex = longestCar();
    const float halfLength = content::carDimensions(content::CarCatalog::shipped().at(carIndex)).halfLength;
    store.writeInt("CurrentPlayer", carIndex);
    for (int i = 0; i < content::CarCatalog::shipped().count(); ++i) store.writeInt("Car" + std::to_string(i), 1);
    play(n);
    clock->frames(30);
    if (gm().skipBtn->activeInHierarchy()) gm().skipCameraAnimation(); // the intro flight over levels 21 to 40

    engine::SceneObject* bay = scene().find("Level" + std::to_string(n) + "/Bay");
    ASSERT_NE(bay, nullptr);
    const glm::vec3 centre = bay->transform().position();
    const glm::vec3 along = bay->transform().rotation() * glm::vec3(0, 0, 1);
    const float end = level->bay.size.y * 0.5f;
    // The goal stays off while the car drives in, so it cannot park on the
    // way: what is measured is where it comes to rest.
    engine::SceneObject* goal = bay->find("Goal");
    ASSERT_NE(goal, nullptr);
    goal->setActive(false);

    engine::SceneObject& car = *gm().Player;
    auto& t = car.transform();
    const float rideHeight = t.localPosition.y;
    // Lined up on the bay's axis, the tail just inside its open end (a
    // parallel gap has a parked car close behind that).
    const glm::vec3 start = centre - along * (end - halfLength - 0.1f);
    t.localPosition = {start.x, start.y + rideHeight, start.z};
    t.localRotation = glm::angleAxis(std::atan2(along.x, along.z), glm::vec3(0, 1, 0));
    car.get<engine::Rigidbody>()->setVelocity({0, 0, 0});
    clock->frames(20);

    auto noseAlong = [&] { return glm::dot(car.transform().position() - centre, along) + halfLength; };
    drive::Car& driven = *car.get<drive::Car>();
    drive::DriverInput::press(Pedal::Accelerate);
    int still = 0;
    bool moved = false;
    float furthest = noseAlong();
    clock->runUntil(
        [&] {
            furthest = std::max(furthest, noseAlong());
            moved = moved || std::abs(driven.speedKmh()) > 2.0f;
            still = moved && std::abs(driven.speedKmh()) < 0.3f ? still + 1 : 0;
            return still > 45 || furthest > end + 3.0f;
        },
        12.0);
    drive::DriverInput::release(Pedal::Accelerate);
    const float nose = noseAlong();
    if (furthest > end + 3.0f) GTEST_SKIP() << "level " << n << ": nothing closes the bay's far end";

    std::ostringstream at;
    at << "level " << n << ": the " << content::CarCatalog::shipped().at(carIndex).name << " rests with its nose "
       << nose - end << " m past the bay's end line (furthest " << furthest - end << " m)";
    EXPECT_LE(nose, end + 0.01f) << at.str();
    EXPECT_GE(nose - 2 * halfLength, -end - 0.01f) << at.str() << ": its tail is out of the bay";

    drive::DriverInput::press(Pedal::Brake);
    goal->setActive(true);
    clock->frames(10);
    drive::DriverInput::release(Pedal::Brake);
    EXPECT_TRUE(game::Complete::COMPLETE) << at.str() << ", and the goal does not take it";
}

std::vector<int> shippedLevels() {
    std::vector<int> out;
    const auto& lib = content::LevelLibrary::shipped();
    for (int n = 1; n <= lib.highestNumber(); ++n)
        if (lib.entry(n)) out.push_back(n);
    return out;
}

INSTANTIATE_TEST_SUITE_P(Shipped, BayEnd, ::testing::ValuesIn(shippedLevels()),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

} // namespace
