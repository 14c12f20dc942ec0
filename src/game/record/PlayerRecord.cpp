/*
 * Joins prefix and index into a car's store key after refusing negative indexes.
 */
#include "game/record/PlayerRecord.h"

#include <stdexcept>

namespace game {

std::string carKey(int index) {
    if (index < 0) throw std::invalid_argument("car index " + std::to_string(index) + " is negative");
    return std::string(keys::Car) + std::to_string(index);
}

} // namespace game
