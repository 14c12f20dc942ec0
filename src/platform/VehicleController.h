#pragma once
// What game code asks of the vehicle-controller package: the car's top
// speed and steering input, the global driver-input scheme, and the follow
// camera's placement. The package's car and camera are components that
// implement these; reach them from their scene objects:
//
//   auto* car = player->get<platform::VehicleController>();
//   car->setTopSpeed(car->topSpeed() + 5);
//   auto* cam = completeCam->get<platform::VehicleController::FollowCamera>();
//   cam->setHeight(5); cam->setDistance(-6); cam->setPitch(36);
//
// Units: km/h for speed, metres for height and distance, degrees for pitch.

namespace engine {
class SceneObject;
}

namespace platform {

class VehicleController {
public:
    // Numbered as stored in "CONTROLS".
    enum class Scheme { TouchButtons = 0, SteeringWheel = 1, Tilt = 2 };

    virtual ~VehicleController() = default;

    // Top speed in km/h, forwards and in reverse. A new value holds from the
    // next physics step; a car above it slows down to it.
    virtual float topSpeed() const = 0;
    virtual void setTopSpeed(float kmh) = 0;
    // The driver's steering this frame: -1 full left .. +1 full right,
    // exactly 0 while nobody steers.
    virtual float steeringInput() const = 0;

    // The scheme every car drives with; TouchButtons at start-up.
    static Scheme scheme();
    static void setScheme(Scheme scheme);
    // The game's scheme flags, read where they live (any may be null).
    // Every car applies them at the start of each of its frames, see
    // applySchemeFlags().
    static void setSchemeFlags(const bool* touchButtons, const bool* steeringWheel, const bool* tilt);
    // Puts the scheme of each set flag in turn: touch buttons, steering
    // wheel, tilt. The last set flag wins; none set leaves the scheme as is.
    static void applySchemeFlags();
    // Start-up state: TouchButtons, no flags (tests).
    static void resetGlobals();

    // The camera that follows the car.
    class FollowCamera {
    public:
        virtual ~FollowCamera() = default;

        virtual engine::SceneObject* target() const = 0;
        virtual void setTarget(engine::SceneObject* target) = 0;
        // Metres above the target.
        virtual float height() const = 0;
        virtual void setHeight(float metres) = 0;
        // Metres behind the target; negative puts the camera ahead of it,
        // looking back at it.
        virtual float distance() const = 0;
        virtual void setDistance(float metres) = 0;
        // Downward tilt of the view in degrees.
        virtual float pitch() const = 0;
        virtual void setPitch(float degrees) = 0;
    };
};

} // namespace platform
