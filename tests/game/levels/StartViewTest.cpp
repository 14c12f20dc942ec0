// What the start-up view shows of each shipped car, in the real gameplay
// scene: the bottom edge of the screen falls just behind the rear bumper
// (the whole car shows, and a kerb behind it is a strip, not a wall), and on
// the cars whose cabin allows it the line to the bonnet's front corners
// passes over the cabin, so all four corners are in sight.

#include "GameplaySceneFixture.h"
#include "content/cars/CarBody.h"
#include "content/cars/CarCatalog.h"
#include "engine/render/Camera.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using testsupport::GameplaySceneFixture;

TEST_F(GameplaySceneFixture, TheStartUpViewEndsJustBehindTheCarAndSeesItsFrontCorners) {
    const content::CarCatalog& catalog = content::CarCatalog::shipped();
    for (const content::CarInfo& info : catalog.cars()) {
        SCOPED_TRACE(info.id);
        store.writeInt("CurrentPlayer", info.index);
        play(7);
        clock->frames(3);
        const engine::SceneObject& car = *gm().Player;
        const engine::SceneObject& cam = *gm().completeCam;
        const content::CarDimensions d = content::carDimensions(info);
        // In the car's frame: it faces +Z from its origin; its wheels stand
        // on the ground.
        const float ground = car.transform().position().y - catalog.tuning(info.index).rideHeight();
        const glm::vec3 eye = cam.transform().position() - car.transform().position();
        const float above = cam.transform().position().y - ground;
        ASSERT_NEAR(eye.x, 0.0f, 0.05f);
        const float pitch = glm::degrees(std::asin(-cam.transform().forward().y));
        ASSERT_NEAR(pitch, 36.0f, 0.1f) << "the start-up pitch";
        // A narrow screen only ever widens the view upwards: the bottom edge
        // is the camera's own half angle below its axis.
        const float half = cam.get<engine::Camera>()->fieldOfView * 0.5f;
        const float bottomZ = eye.z + above / std::tan(glm::radians(pitch + half));
        const float behindBumper = -d.halfLength - bottomZ;
        EXPECT_GT(behindBumper, 0.1f) << "the rear bumper is cut off";
        EXPECT_LT(behindBumper, 0.8f) << "metres of ground behind the car fill the bottom of the screen";

        const bool shortCabin = info.style == content::BodyStyle::Hatch || info.style == content::BodyStyle::Sedan ||
                                info.style == content::BodyStyle::Sports;
        if (!shortCabin) continue; // a van's or pickup's cab stands at its nose
        const float cabinFront = d.cabinOffset + d.cabinLength * 0.5f;
        const float t = (cabinFront - eye.z) / (d.halfLength - eye.z);
        const float lineOverCabin = above - (above - d.belt) * t;
        EXPECT_GT(lineOverCabin, d.height + 0.1f) << "the bonnet's front corners hide behind the cabin";
    }
}

} // namespace
