/*
 * Handles paint and wheels through one set of helpers, with a Part naming the keys and the item
 * count of either kind for one car. Reading, choosing and buying all rest on owns(), which decides
 * what is in range and available. The public functions only build the Part and supply the price.
 */
#include "game/record/CarLook.h"

#include "game/record/Coins.h"

#include <stdexcept>

namespace game {
namespace {

// Every key is built here, so a negative car throws before the store is touched.
std::string carKeyed(const char* prefix, int car) {
    if (car < 0) throw std::invalid_argument("car index " + std::to_string(car) + " is negative");
    return prefix + std::to_string(car);
}

// One part of the look: a chosen key, an owned-bits key and how many there are.
struct Part {
    std::string chosen, owned;
    int count;
};

Part paintPart(int car) { return {paintKey(car), paintsOwnedKey(car), paintCount}; }
Part wheelPart(int car) { return {wheelsKey(car), wheelsOwnedKey(car), wheelStyleCount}; }

// Bit n of the stored number stands for item n: a 4 holds item 2 only. Item 0 is owned whatever
// the bits say. An item count must stay within the bits of the stored integer.
bool owns(const Part& p, int index, platform::KeyValueStore& store) {
    if (index < 0 || index >= p.count) return false;
    return index == 0 || (store.readInt(p.owned) >> index & 1) != 0;
}

int chosen(const Part& p, platform::KeyValueStore& store) {
    const int v = store.readInt(p.chosen);
    // A choice that is not owned reads as 0, but the stored value is left as it is.
    return owns(p, v, store) ? v : 0;
}

bool choose(const Part& p, int index, platform::KeyValueStore& store) {
    if (!owns(p, index, store)) return false;
    store.writeInt(p.chosen, index);
    return true;
}

std::optional<std::int32_t> buy(const Part& p, int index, std::int32_t price, std::int32_t balance,
                                 platform::KeyValueStore& store) {
    if (index <= 0 || index >= p.count || owns(p, index, store)) return std::nullopt;
    // Payment comes first and stores the new balance; only when it succeeds are the item and the
    // choice written.
    const auto left = buyWithHeldCoins(balance, price, store);
    if (!left) return std::nullopt;
    // Adds one bit and keeps the others: buying item 2 with a stored 2 gives 6, items 1 and 2.
    store.writeInt(p.owned, store.readInt(p.owned) | (1 << index));
    store.writeInt(p.chosen, index);
    return left;
}

} // namespace

std::int32_t paintPrice(int paint) { return paint <= 0 ? 0 : 150; }
std::int32_t wheelStylePrice(int style) { return style <= 0 ? 0 : style == 1 ? 200 : 300; }

std::string paintKey(int car) { return carKeyed("Paint", car); }
std::string paintsOwnedKey(int car) { return carKeyed("PaintsOwned", car); }
std::string wheelsKey(int car) { return carKeyed("Wheels", car); }
std::string wheelsOwnedKey(int car) { return carKeyed("WheelsOwned", car); }

CarLook readCarLook(int car, platform::KeyValueStore& store) {
    return {chosen(paintPart(car), store), chosen(wheelPart(car), store)};
}

bool paintOwned(int car, int paint, platform::KeyValueStore& store) { return owns(paintPart(car), paint, store); }
bool wheelStyleOwned(int car, int style, platform::KeyValueStore& store) {
    return owns(wheelPart(car), style, store);
}

bool choosePaint(int car, int paint, platform::KeyValueStore& store) { return choose(paintPart(car), paint, store); }
bool chooseWheelStyle(int car, int style, platform::KeyValueStore& store) {
    return choose(wheelPart(car), style, store);
}

std::optional<std::int32_t> buyPaint(int car, int paint, std::int32_t balance, platform::KeyValueStore& store) {
    return buy(paintPart(car), paint, paintPrice(paint), balance, store);
}
std::optional<std::int32_t> buyWheelStyle(int car, int style, std::int32_t balance, platform::KeyValueStore& store) {
    return buy(wheelPart(car), style, wheelStylePrice(style), balance, store);
}

} // namespace game
