#pragma once
// A running engine with flat ground and helpers to put a real car on it.
// Frames are 1/60 s; every static the package keeps is reset around a test.

#include "support/CollisionFixture.h"

#include "drive/Car.h"
#include "drive/CarTuning.h"
#include "drive/DriverInput.h"
#include "engine/core/Behaviour.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/core/Scene.h"
#include "engine/time/Time.h"
#include "platform/VehicleController.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace drivetest {

using testsupport::EventLog;
using testsupport::Journal;

// ctest sets BAYPARK_SOURCE_DIR; run by hand, the tree is found from this file.
inline std::string assetPath(const std::string& relative) {
    if (const char* root = std::getenv("BAYPARK_SOURCE_DIR")) return std::string(root) + "/assets/" + relative;
    const std::string here = __FILE__; // .../tests/drive/DriveFixture.h
    return here.substr(0, here.rfind("/tests/")) + "/assets/" + relative;
}

class DriveFixture : public testsupport::CollisionFixture {
protected:
    void SetUp() override {
        CollisionFixture::SetUp();
        resetStatics();
        load([](engine::Scene& s) {
            auto& ground = s.create("Ground");
            ground.transform().localPosition = {0, -0.5f, 0};
            ground.add<engine::BoxCollider>(glm::vec3(400, 1, 400));
        });
    }
    void TearDown() override {
        CollisionFixture::TearDown();
        resetStatics();
    }
    static void resetStatics() {
        drive::DriverInput::reset();
        platform::VehicleController::resetGlobals();
        engine::Input::reset();
    }

    static drive::CarTuning hatch() { return drive::CarTuning::load(assetPath("cars/hatch.json")); }
    static drive::CarTuning pickup() { return drive::CarTuning::load(assetPath("cars/pickup.json")); }

    // A car standing on the ground at (x, z), nose along +Z, settled.
    drive::Car& spawn(const drive::CarTuning& tuning, glm::vec3 at = {0, 0, 0}, const std::string& name = "Car") {
        auto& o = scene().create(name);
        o.transform().localPosition = {at.x, tuning.rideHeight() + 0.05f, at.z};
        auto& car = o.add<drive::Car>(tuning);
        clock->frames(90);
        return car;
    }
    static glm::vec3 where(const drive::Car& car) { return car.transform().position(); }
    // Runs frames, returning the highest |speed| seen (km/h).
    float drive(const drive::Car& car, int frames) {
        float top = 0;
        for (int i = 0; i < frames; ++i) {
            clock->frames(1);
            top = std::max(top, std::abs(car.speedKmh()));
        }
        return top;
    }
};

} // namespace drivetest
