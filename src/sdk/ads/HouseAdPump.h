#pragma once
// Gives the local ad services a beat of the engine's real-time clock: a
// component on their overlay root that calls back once a frame.

#include "engine/core/Component.h"

#include <cstdint>
#include <functional>

namespace sdk {

class HouseAdPump final : public engine::Component {
public:
    // Called with the engine's real time in nanoseconds.
    std::function<void(std::int64_t realNs)> onTick;

    bool wantsTick() const override { return true; }
    void tick(double gameDelta, double realDelta) override;
};

} // namespace sdk
