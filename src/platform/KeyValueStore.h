#pragma once
// The persistent key-value store that holds the player record:
// text keys, 32-bit signed integer values, an absent key reads 0.

#include <cstdint>
#include <string_view>

namespace platform {

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;
    virtual std::int32_t readInt(std::string_view key) const = 0;
    // Durable when it returns: a crash right after loses nothing.
    virtual void writeInt(std::string_view key, std::int32_t value) = 0;
};

} // namespace platform
