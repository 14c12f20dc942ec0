#pragma once
// Each car's paint and wheels, bought with coins and chosen in car
// selection. Kept per car under "Paint" + n and "Wheels" + n (the chosen
// one, 0-based) and "PaintsOwned" + n and "WheelsOwned" + n (one bit per
// paint or rim style bought). The first paint (the car's own colour) and
// the first rim style are free, so a record from before these keys reads
// as the car as it always was. A chosen one that is out of range or not
// owned reads as the free one.

#include "platform/KeyValueStore.h"
#include "platform/Services.h"

#include <cstdint>
#include <optional>
#include <string>

namespace game {

inline constexpr int paintCount = 8;
inline constexpr int wheelStyleCount = 3;

// Prices in coins, by index; index 0 is free.
std::int32_t paintPrice(int paint);
std::int32_t wheelStylePrice(int style);

// "Paint3", "PaintsOwned3", "Wheels3", "WheelsOwned3". Throw
// std::invalid_argument for a negative car.
std::string paintKey(int car);
std::string paintsOwnedKey(int car);
std::string wheelsKey(int car);
std::string wheelsOwnedKey(int car);

struct CarLook {
    int paint = 0;
    int wheels = 0;
    bool operator==(const CarLook&) const = default;
};

CarLook readCarLook(int car, platform::KeyValueStore& store = platform::Services::store());
bool paintOwned(int car, int paint, platform::KeyValueStore& store = platform::Services::store());
bool wheelStyleOwned(int car, int style, platform::KeyValueStore& store = platform::Services::store());

// Chooses an owned paint or rim style for the car; false (nothing written)
// when it is not owned or out of range.
bool choosePaint(int car, int paint, platform::KeyValueStore& store = platform::Services::store());
bool chooseWheelStyle(int car, int style, platform::KeyValueStore& store = platform::Services::store());

// Buys the paint or rim style out of the balance the buyer holds and
// chooses it: the balance now stored, or nothing (nothing written) when the
// balance is short, it is already owned or it is out of range.
std::optional<std::int32_t> buyPaint(int car, int paint, std::int32_t balance,
                                     platform::KeyValueStore& store = platform::Services::store());
std::optional<std::int32_t> buyWheelStyle(int car, int style, std::int32_t balance,
                                          platform::KeyValueStore& store = platform::Services::store());

} // namespace game
