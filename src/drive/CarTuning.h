#pragma once
// How one car drives, from data (assets/cars/*.json). Every field has a
// default, so a file lists only what makes its car different; a key the
// reader does not know is an error, so a misspelt key cannot pass silently.
//
//   {
//     "name": "Hatch", "mass": 1100, "engineForce": 9000, "brakeForce": 12000,
//     "topSpeed": 40, "maxSteerAngle": 36, "highSpeedSteer": 0.45, "steerSpeed": 170,
//     "drive": "front",
//     "chassis": { "size": [1.7, 0.8, 3.9], "centre": [0, 0.25, 0] },
//     "wheels": { "radius": 0.31, "width": 0.2, "base": 2.45, "track": 1.45, "height": 0 },
//     "suspension": { "restLength": 0.3, "travel": 0.2, "stiffness": 22,
//                     "dampingRelaxation": 2.3, "dampingCompression": 4.4,
//                     "friction": 1000, "rollInfluence": 0.1 }
//   }

#include <filesystem>
#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace drive {

struct CarTuning {
    enum class Drive { Front, Rear, All };

    struct Suspension {
        float restLength = 0.3f;         // metres of spring at rest, unloaded
        float travel = 0.2f;             // metres it may compress
        float stiffness = 20.0f;         // per kilogram of car: 4 x stiffness x compression = g at rest
        float dampingRelaxation = 2.3f;  // while extending
        float dampingCompression = 4.4f; // while compressing
        float friction = 1000.0f;        // tyre grip; high values never slide
        float rollInfluence = 0.1f;      // 0 keeps the body level in turns, 1 full roll
    };

    std::string name = "Car";
    float mass = 1200.0f;          // kg
    float engineForce = 9000.0f;   // N at the driven wheels together
    float brakeForce = 10000.0f;   // N at all wheels together
    float topSpeed = 40.0f;        // km/h, forwards and in reverse
    float maxSteerAngle = 35.0f;   // degrees of the front wheels at a standstill
    float highSpeedSteer = 0.4f;   // share of maxSteerAngle left at top speed
    float steerSpeed = 160.0f;     // degrees per second the front wheels turn
    Drive drive = Drive::Front;
    glm::vec3 chassisSize{1.7f, 0.8f, 4.0f}; // box of the body, metres
    glm::vec3 chassisCentre{0.0f, 0.25f, 0.0f}; // from the car's origin (its centre of mass)
    float wheelRadius = 0.33f;
    float wheelWidth = 0.22f;
    float wheelBase = 2.5f;   // front to rear axle
    float track = 1.5f;       // left to right wheel
    float wheelHeight = 0.0f; // where the springs hang, above the origin
    Suspension suspension;

    // Height of the car's origin above flat ground once it has settled.
    float rideHeight() const;

    // Bad data: the message names the source, the JSON path and the fault,
    // "assets/cars/hatch.json: /suspension/stiffness: must be above 0 (got -3)".
    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    static CarTuning fromJson(const nlohmann::json& json, const std::string& source);
    static CarTuning parse(std::string_view text, const std::string& source);
    static CarTuning load(const std::filesystem::path& file);
};

} // namespace drive
