#pragma once
// A player record that lives in memory only: for tests of the game code.

#include "platform/KeyValueStore.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sdk {

class MemoryStore final : public platform::KeyValueStore {
public:
    std::int32_t readInt(std::string_view key) const override {
        auto it = values_.find(key);
        return it == values_.end() ? 0 : it->second;
    }
    void writeInt(std::string_view key, std::int32_t value) override {
        auto it = values_.find(key);
        if (it == values_.end()) values_.emplace(std::string(key), value);
        else it->second = value;
        history_.emplace_back(std::string(key), value);
    }

    bool contains(std::string_view key) const { return values_.find(key) != values_.end(); }
    const std::map<std::string, std::int32_t, std::less<>>& values() const { return values_; }
    // Every writeInt so far, in order, repeats included.
    const std::vector<std::pair<std::string, std::int32_t>>& history() const { return history_; }
    // Forgets the writes so far (a test's set-up record), keeping the values.
    void clearHistory() { history_.clear(); }

private:
    std::map<std::string, std::int32_t, std::less<>> values_;
    std::vector<std::pair<std::string, std::int32_t>> history_;
};

} // namespace sdk
