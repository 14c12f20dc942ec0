#pragma once
// A short shake of the gamepad in the player's hands. The game asks for one;
// the window backend plays it on the pads that can (others ignore it). Tests
// set their own sink to see what was asked.

#include <functional>

namespace engine {

class Rumble {
public:
    // strength 0 .. 1 (clamped), for `seconds`.
    using Sink = std::function<void(float strength, double seconds)>;

    static void play(float strength, double seconds);
    // The backend's player, or none (then a rumble does nothing).
    static void setSink(Sink sink);
};

} // namespace engine
