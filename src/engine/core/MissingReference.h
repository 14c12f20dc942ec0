#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// Thrown when code uses a reference whose object was destroyed or never set.
class MissingReference : public std::runtime_error {
public:
    explicit MissingReference(const std::string& what) : std::runtime_error(what) {}
};

} // namespace engine
