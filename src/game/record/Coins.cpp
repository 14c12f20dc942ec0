/*
 * Does the coin arithmetic in pure functions and wraps them in versions that read or write the
 * stored balance. Sums stop at the 32-bit limits instead of wrapping round.
 */
#include "game/record/Coins.h"

#include "game/record/PlayerRecord.h"

#include <limits>

namespace game {
namespace {

std::int32_t saturate(std::int64_t v) {
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v < lo ? lo : v > hi ? hi : v);
}

} // namespace

// Widened to 64 bits before adding, so the sum itself cannot overflow: 2147483600 plus 100 gives
// 2147483647.
std::int32_t addCoins(std::int32_t balance, std::int32_t amount) {
    return saturate(static_cast<std::int64_t>(balance) + amount);
}

std::int32_t doubleCoins(std::int32_t balance) { return saturate(static_cast<std::int64_t>(balance) * 2); }

std::optional<std::int32_t> buyWithCoins(std::int32_t balance, std::int32_t price) {
    // A negative price is refused, since subtracting it would raise the balance.
    if (price < 0 || balance < price) return std::nullopt;
    return balance - price; // no overflow: 0 <= price <= balance
}

std::int32_t addStoredCoins(std::int32_t amount, platform::KeyValueStore& store) {
    std::int32_t balance = addCoins(store.readInt(keys::Coins), amount);
    store.writeInt(keys::Coins, balance);
    return balance;
}

std::int32_t doubleStoredCoins(platform::KeyValueStore& store) {
    std::int32_t balance = doubleCoins(store.readInt(keys::Coins));
    store.writeInt(keys::Coins, balance);
    return balance;
}

bool buyWithStoredCoins(std::int32_t price, platform::KeyValueStore& store) {
    return buyWithHeldCoins(store.readInt(keys::Coins), price, store).has_value();
}

// Works from the balance passed in and never reads the stored one, which it overwrites: holding
// 500 and paying 150 stores 350. A refused purchase writes nothing.
std::optional<std::int32_t> buyWithHeldCoins(std::int32_t balance, std::int32_t price,
                                             platform::KeyValueStore& store) {
    std::optional<std::int32_t> left = buyWithCoins(balance, price);
    if (left) store.writeInt(keys::Coins, *left);
    return left;
}

} // namespace game
