#pragma once
// What the player feels through the phone: a buzz on a counted hit and a
// shorter one on parking. Behind the effects setting (the sound-effects
// switch), like the effect sounds; a device without a motor ignores them.

namespace game {

class Haptics {
public:
    static constexpr int hitMs = 120;
    static constexpr int parkedMs = 60;

    static void hit();
    static void parked();
};

} // namespace game
