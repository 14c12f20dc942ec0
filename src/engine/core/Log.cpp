/*
 * Passes each message that reaches the minimum level to the listeners, then to the sink, or to
 * stderr when no sink is set. The level, sink and listeners live in function-local statics, built
 * on first use, so logging works even while other globals are still being initialised.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

namespace engine {
namespace {

LogLevel initialLevel() {
    const char* env = std::getenv("BAYPARK_LOG");
    if (env && std::strcmp(env, "debug") == 0) return LogLevel::Debug;
    return LogLevel::Info;
}

LogLevel& minimumLevel() {
    static LogLevel level = initialLevel();
    return level;
}

Log::Sink& sink() {
    static Log::Sink s;
    return s;
}

struct Listeners {
    std::mutex mutex;
    std::map<int, Log::Sink> byId;
    int next = 1;
};

Listeners& listeners() {
    static Listeners l;
    return l;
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
    {
        Listeners& l = listeners();
        // The lock is held while the listeners run. A listener that logs would lock the same mutex
        // again, and removeListener() waits until a running pass is over.
        std::lock_guard lock(l.mutex);
        for (const auto& [id, listener] : l.byId) listener(level, message);
    }
    if (sink()) {
        sink()(level, message);
        return;
    }
    // A string_view need not end in a zero byte, so its length is passed along.
    std::fprintf(stderr, "[%s] %.*s\n", label(level), static_cast<int>(message.size()), message.data());
}

void Log::setMinimumLevel(LogLevel level) { minimumLevel() = level; }
void Log::setSink(Sink s) { sink() = std::move(s); }

int Log::addListener(Sink listener) {
    Listeners& l = listeners();
    std::lock_guard lock(l.mutex);
    const int id = l.next++;
    l.byId[id] = std::move(listener);
    return id;
}

void Log::removeListener(int id) {
    Listeners& l = listeners();
    std::lock_guard lock(l.mutex);
    l.byId.erase(id);
}

} // namespace engine
