/*
 * Copies each message the engine's log hands its listener into a mutex-guarded list that listener
 * and object own together, so the listener's storage outlives neither's need.
 */
#include "runner/LoggedLines.h"

#include "engine/core/Log.h"

namespace runner {

LoggedLines::LoggedLines() : kept_(std::make_shared<Kept>()) {
    listener_ = engine::Log::addListener([kept = kept_](engine::LogLevel, std::string_view message) {
        std::lock_guard lock(kept->mutex);
        kept->lines.emplace_back(message);
    });
}

LoggedLines::~LoggedLines() { engine::Log::removeListener(listener_); }

std::vector<std::string> LoggedLines::lines() const {
    std::lock_guard lock(kept_->mutex);
    return kept_->lines;
}

} // namespace runner
