#include "sdk/analytics/JsonLinesAnalytics.h"

#include "engine/core/Log.h"

#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>

namespace sdk {
namespace {
std::string utcNow() {
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}
} // namespace

JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path file) : path_(std::move(file)) {
    std::error_code ec;
    std::filesystem::create_directories(path_.parent_path(), ec);
    out_.open(path_, std::ios::app);
}

void JsonLinesAnalytics::logEvent(std::string_view name) {
    if (!out_) {
        if (!warned_) engine::Log::warning("analytics: cannot write " + path_.string() + "; events are dropped");
        warned_ = true;
        return;
    }
    const nlohmann::json line = {{"event", std::string(name)}, {"time", utcNow()}};
    out_ << line.dump() << '\n';
    out_.flush();
}

} // namespace sdk
