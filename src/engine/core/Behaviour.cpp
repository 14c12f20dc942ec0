/*
 * Keeps a behaviour's named operations in declaration order and runs them by name; these runs and
 * the wake-up go through a guard.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Guard.h"

#include <algorithm>

namespace engine {

Behaviour::~Behaviour() = default;

void Behaviour::wake() {
    guard(className_ + ".awake", [&] { awake(); });
}

void Behaviour::answer(std::string name, std::function<void()> operation) {
    operations_.emplace_back(std::move(name), std::move(operation));
}

bool Behaviour::answersTo(std::string_view name) const {
    return std::any_of(operations_.begin(), operations_.end(), [&](const auto& op) { return op.first == name; });
}

bool Behaviour::callByName(std::string_view name) {
    for (const auto& [n, op] : operations_) {
        if (n != name) continue;
        auto run = op; // the operation may declare more operations while it runs
        guard(className_ + "." + n, run);
        // True only says the name was found: the guard may have dropped a failure inside the
        // operation.
        return true;
    }
    return false;
}

} // namespace engine
