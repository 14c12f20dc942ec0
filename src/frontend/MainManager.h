#pragma once
// The controller of the menu scene. Its statics outlive the scene and are
// read by the gameplay scene too: the controller-scheme flags, the effects
// switch and the level counts.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <cstdint>

namespace game {

class MainManager : public engine::Behaviour {
public:
    static engine::Ref<MainManager> instance;

    // Controller scheme chosen in this run: exactly one is set after a scheme
    // command; all three are false at application start.
    static bool touchbtns;
    static bool steering;
    static bool tilt;
    // Mirror of the stored "sfx" for the click sound.
    static bool isSfxOn;
    // Number of lockable levels (all levels minus one) and the four band sizes,
    // copied from the menu's configuration at its start-up.
    static std::int32_t totalLevels;
    static std::int32_t classicTotalLevel;
    static std::int32_t modernTotalLevel;
    static std::int32_t ConeHurdels_TotalLevel;
    static std::int32_t challange_TotalLevel;

    // Back to the values of a fresh process (tests).
    static void resetStatics();
};

} // namespace game
