#pragma once
// Coin-balance changes. The balance is a 32-bit signed integer, and the
// functions below are the only writers of the stored "Coins".
//
// Saturation: a change that would pass INT32_MAX holds the balance at
// INT32_MAX. A wrap to a negative balance would lock the player out of every
// car, so the balance stops at the largest value instead. A purchase never makes the
// balance negative: it is refused when the balance is short of the price.

#include "platform/KeyValueStore.h"
#include "platform/Services.h"

#include <cstdint>
#include <optional>

namespace game {

// Paid for every completed level, replays included.
inline constexpr std::int32_t levelCompleteCoins = 50;
// Paid for every finished video of the menu's coin offer.
inline constexpr std::int32_t videoOfferCoins = 100;

// balance + amount, held within the 32-bit range.
std::int32_t addCoins(std::int32_t balance, std::int32_t amount);
// The whole balance doubled, held within the 32-bit range.
std::int32_t doubleCoins(std::int32_t balance);
// The balance less the price when balance >= price; nothing (no purchase)
// when the balance is short or the price is negative.
std::optional<std::int32_t> buyWithCoins(std::int32_t balance, std::int32_t price);

// Read, change, write "Coins"; each returns the balance now stored.
std::int32_t addStoredCoins(std::int32_t amount, platform::KeyValueStore& store = platform::Services::store());
std::int32_t doubleStoredCoins(platform::KeyValueStore& store = platform::Services::store());
// Writes the balance less the price and returns true only when the balance suffices.
bool buyWithStoredCoins(std::int32_t price, platform::KeyValueStore& store = platform::Services::store());
// The same out of a balance the buyer holds (the menu's shown one, which it
// keeps in step with the stored one): the balance now stored, or nothing
// (and nothing written) when it is short.
std::optional<std::int32_t> buyWithHeldCoins(std::int32_t balance, std::int32_t price,
                                             platform::KeyValueStore& store = platform::Services::store());

} // namespace game
