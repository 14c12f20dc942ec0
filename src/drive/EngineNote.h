#pragma once
// What the engine of a car sounds like from moment to moment, as numbers:
// revs that follow the wheels through a three-speed automatic gearbox (one
// gear in reverse), the pedal's load, and the shifts. The sound of the car
// plays its engine loop at pitch() and loudness(), and a tick on shifted().
//
// Gears work on the share of the top speed, so every car and every level's
// speed limit gets the same three steps: up at 36 % and 68 %, down again at
// 28 % and 58 %. Each up-shift lets the revs fall by a third to a half, as
// a real gearbox does. A pedal held while the car has barely moved revs the
// engine above the wheels (the clutch slipping); let go, the revs fall back
// to what the wheels turn, or to idle.

namespace drive {

class EngineNote {
public:
    static constexpr float idleRpm = 850;
    static constexpr float shiftRpm = 3000; // where each forward gear is left
    static constexpr float maxRpm = 3400;
    static constexpr int forwardGears = 3;

    struct Input {
        float dt = 0;          // game seconds since the last update
        float speedKmh = 0;    // along the car's nose; negative backwards
        float topSpeedKmh = 0; // the car's top speed now
        float throttle = 0;    // -1 full reverse .. +1 full forward
        float brake = 0;       // 0 .. 1
        bool reverse = false;  // the gear selector is in R
        bool running = true;   // false: the engine only idles (the level is over)
    };

    void update(const Input& in);
    // Back to idle in first gear.
    void reset();

    float rpm() const { return rpm_; }
    // 1 .. forwardGears, or -1 in reverse.
    int gear() const { return gear_; }
    // The pedal pressing the way the car is geared, smoothed: 0 .. 1.
    float load() const { return load_; }
    // True for the update in which the gearbox changed gear by itself.
    bool shifted() const { return shifted_; }
    // The loop's playback speed: 1 at idle.
    float pitch() const { return rpm_ / idleRpm; }
    // 0 .. 1: idle is about a third, full load at high revs is 1.
    float loudness() const;

private:
    // Revs of the wheels in `gear` at this share of the top speed.
    static float wheelRpm(int gear, float share);

    float rpm_ = idleRpm;
    int gear_ = 1;
    float load_ = 0;
    float sinceShift_ = 1; // seconds
    bool shifted_ = false;
};

} // namespace drive
