#pragma once
// Runs one operation and drops any failure inside it: the failing step ends
// the operation, the steps before it stay done, and the caller goes on.
// Guards nest: a block guarded by itself inside a guarded operation only
// ends that block.

#include <string_view>
#include <utility>

namespace engine {

void reportDroppedFailure(std::string_view operation);

template <typename F>
bool guard(std::string_view operation, F&& body) noexcept {
    try {
        std::forward<F>(body)();
        return true;
    } catch (...) {
        reportDroppedFailure(operation);
        return false;
    }
}

template <typename F>
bool guard(F&& body) noexcept {
    return guard("operation", std::forward<F>(body));
}

} // namespace engine
