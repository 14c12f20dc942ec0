#pragma once
// The engine's log: one line per message, to stderr by default.
// Tests swap the sink to read what was logged.

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void debug(std::string_view message) { write(LogLevel::Debug, message); }
    static void info(std::string_view message) { write(LogLevel::Info, message); }
    static void warning(std::string_view message) { write(LogLevel::Warning, message); }
    static void error(std::string_view message) { write(LogLevel::Error, message); }
    static void write(LogLevel level, std::string_view message);

    // Messages below this level are dropped (Info by default; BAYPARK_LOG=debug lowers it).
    static void setMinimumLevel(LogLevel level);
    // Replaces the sink; an empty function restores stderr.
    static void setSink(Sink sink);

    // Listeners see every message the sink is given, from any thread, as
    // well as the sink; the scenario runner keeps what the game logged so.
    // A listener must not log. Answers an id for removeListener.
    static int addListener(Sink listener);
    static void removeListener(int id);
};

} // namespace engine
