/*
 * Drops messages below the minimum level and hands the rest to the installed sink, or to stderr
 * when the sink is empty. Level and sink are function-local statics built on first use, so logging
 * also works while other static objects are being set up.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

LogLevel initialLevel() {
    const char* env = std::getenv("BAYPARK_LOG");
    if (env && std::strcmp(env, "debug") == 0) return LogLevel::Debug;
    return LogLevel::Info;
}

LogLevel& minimumLevel() {
    // The environment is read once, on first use; later changes to it have no effect.
    static LogLevel level = initialLevel();
    return level;
}

Log::Sink& sink() {
    static Log::Sink s;
    return s;
}

const char* label(LogLevel level) {
    switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "?";
}

} // namespace

void Log::write(LogLevel level, std::string_view message) {
    if (level < minimumLevel()) return;
    if (sink()) {
        sink()(level, message);
        return;
    }
    // The length is passed along because a string_view need not end in a zero byte.
    std::fprintf(stderr, "[%s] %.*s\n", label(level), static_cast<int>(message.size()), message.data());
}

void Log::setMinimumLevel(LogLevel level) { minimumLevel() = level; }
void Log::setSink(Sink s) { sink() = std::move(s); }

} // namespace engine
