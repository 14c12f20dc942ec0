#pragma once

namespace drive {

// What a car is told to do in one frame.
struct DriveControls {
    float throttle = 0; // -1 full reverse .. +1 full forward
    float brake = 0;    // 0 .. 1
    float steering = 0; // -1 full left .. +1 full right
};

} // namespace drive
