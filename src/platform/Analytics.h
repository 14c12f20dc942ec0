#pragma once
// The analytics service: logs an event by name, without parameters. It
// accepts events at any time after start-up; what it does with events it
// cannot deliver at once is its own business.

#include <string_view>

namespace platform {

class Analytics {
public:
    virtual ~Analytics() = default;
    virtual void logEvent(std::string_view name) = 0;
};

} // namespace platform
