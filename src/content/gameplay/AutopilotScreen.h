#pragma once
// The autopilot's hands on the screen (Autopilot::Hands::Screen): fingers on
// the pedals, the steering buttons or wheel and the gear slider of the
// gameplay scene's HUD, and the device tilt. Internal to the autopilot.

#include "content/gameplay/Autopilot.h"
#include "content/gameplay/Fingers.h"

#include <map>
#include <string>

namespace drive {
class Car;
}

namespace content {

struct Autopilot::Screen {
    enum Finger { Pedal = 0, Steer = 1, Brake = 2, Gear = 3 };

    // This frame's wishes as touches: pedals pressed or not, a steering
    // value (-1 .. 1) for the wheel or the tilt, or the button to hold.
    void drive(drive::Car& car, bool go, bool stop, float steering);
    // One step of dragging the gear slider to `gear`; true once it is there.
    bool shift(int gear);
    bool shifting() const { return shiftStep_ != 0; }
    void letGo();
    // Ages the refusals of this frame (a covered control by real time, a
    // hidden or locked one by game time, since the tutorial hides controls
    // in slow motion); answers the reason to give up once a needed control
    // stayed out of reach too long, else "".
    std::string endFrame(float realSeconds, float gameSeconds, float coveredLimit, float refusedLimit);

    Fingers fingers{7000};
    // A novice's steering presses (AutopilotNovice.h), when one drives.
    Novice* novice = nullptr;

private:
    void hold(Finger finger, engine::SceneObject* control, const char* what);
    void refuse(const std::string& control, const std::string& why, bool covered);
    void steerButtons(drive::Car& car, float steering);
    void steerWheel(float steering);
    void tilt(float steering);

    struct Refusal {
        float seconds = 0;
        bool covered = false;
        bool now = false;
        std::string why;
    };
    std::map<std::string, Refusal> refusals_;
    float wheelFingerAngle_ = 0; // degrees clockwise from the top of the wheel
    int shiftStep_ = 0;
    bool tilting_ = false;
};

} // namespace content
